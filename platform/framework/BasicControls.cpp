/*
 * Builds the Qt widgets for the "Button" and "Static" classes of dialog templates and registers
 * the two makers by class name. Each maker picks the widget kind from the type bits of the
 * control's style. Buttons other than group boxes report each click to their parent as BN_CLICKED,
 * while static controls report nothing. Neither maker sets the control id or the window style bits
 * here.
 */
#include "platform/framework/BasicControls.h"

#include "platform/framework/ControlFactory.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Icons.h"
#include "platform/framework/Styles.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace framework {

namespace {

// Windows marks mnemonics with "&"; so does Qt.
QWidget *makeButton(QWidget *parent, const ControlTemplate &control)
{
    // Only the type bits choose the kind, and other style bits are not read for buttons. Any type
    // not listed below becomes a push button.
    const uint32_t type = control.style & BS_TYPEMASK;
    QAbstractButton *button = nullptr;
    switch (type) {
    case BS_GROUPBOX: {
        auto *group = new QGroupBox(control.text, parent);
        // Behind the controls it frames, which are its siblings.
        group->lower();
        // Returned before the click wiring below, so a group box never sends BN_CLICKED.
        return group;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto *box = new QCheckBox(control.text, parent);
        // Only the two 3-state kinds get Qt's third, partial state.
        box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        button = box;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto *radio = new QRadioButton(control.text, parent);
        // Exclusivity comes from the dialog's WS_GROUP runs, not the parent.
        radio->setAutoExclusive(false);
        button = radio;
        break;
    }
    default: {
        auto *push = new QPushButton(control.text, parent);
        push->setDefault(type == BS_DEFPUSHBUTTON);
        // Kept off so that focusing a push button does not make it the default button; only
        // BS_DEFPUSHBUTTON is default.
        push->setAutoDefault(false);
        button = push;
        break;
    }
    }
    // The non-automatic kinds change only when the program says so.
    if (type == BS_CHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE) {
        // Qt has already toggled the button when it emits clicked with the new state, so setting
        // the opposite restores the old one. This is connected before the notification, so the
        // parent sees the state unchanged.
        QObject::connect(button, &QAbstractButton::clicked, button, [button](bool checked) {
            button->setChecked(!checked);
        });
    }
    QObject::connect(button, &QAbstractButton::clicked, button, [button] { NotifyParent(button, BN_CLICKED); });
    return button;
}

QWidget *makeStatic(QWidget *parent, const ControlTemplate &control)
{
    const uint32_t type = control.style & SS_TYPEMASK;
    switch (type) {
    case SS_ICON:
    case SS_BITMAP: {
        auto *picture = new QLabel(parent);
        bool isNumber = false;
        // Text that is not a whole number leaves the picture empty. A number is loaded as an icon
        // and drawn at 32 by 32 pixels for both SS_ICON and SS_BITMAP.
        const int resourceId = control.text.toInt(&isNumber);
        if (isNumber)
            picture->setPixmap(LoadIcon(resourceId).pixmap(32, 32));
        if (control.style & SS_CENTERIMAGE)
            picture->setAlignment(Qt::AlignCenter);
        return picture;
    }
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME: {
        auto *frame = new QFrame(parent);
        frame->setFrameShape(type == SS_ETCHEDHORZ ? QFrame::HLine : type == SS_ETCHEDVERT ? QFrame::VLine : QFrame::Box);
        // Sunken for every type numbered from SS_ETCHEDHORZ up, plain for the rest.
        frame->setFrameShadow(type >= SS_ETCHEDHORZ ? QFrame::Sunken : QFrame::Plain);
        return frame;
    }
    default: {
        auto *label = new QLabel(control.text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(type != SS_LEFTNOWORDWRAP);
        const Qt::Alignment horizontal = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        label->setAlignment(horizontal | ((control.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
        if (control.style & SS_SUNKEN)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return label;
    }
    }
}

} // namespace

void registerBasicControls()
{
    registerControlClass(QStringLiteral("Button"), makeButton);
    registerControlClass(QStringLiteral("Static"), makeStatic);
}

} // namespace framework
