#pragma once
// The "Button" (push button, check box, radio button, group box, by style)
// and "Static" (text, picture, frame) control classes of dialog templates.
namespace framework {

void registerBasicControls();

} // namespace framework
