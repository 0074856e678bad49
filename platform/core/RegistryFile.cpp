/*
 * Converts the registry's in-memory keys and values to and from the store's JSON text, and looks
 * them up in memory. Saving writes a format marker and every key in list order, REG_SZ values that
 * survive the trip as text and the rest as hexadecimal. Parsing rejects the whole file at the
 * first bad value or duplicated key, naming the reason.
 */
#include "platform/core/RegistryFile.h"

#include "platform/core/Registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {
namespace {

const QString formatName = QStringLiteral("Tollary_Velmora registry 1");

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString plainPath(const QString &path)
{
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

// REG_SZ values are kept as readable text, so that a value such as a port
// mapping can be written by hand: "text", and "nul" when the stored bytes
// end in a NUL. Anything else, and text that would not come back to the
// same bytes, is kept as hexadecimal "data".
std::optional<QString> asText(const RegistryValue &value, bool *nul)
{
    // Odd-length data cannot be UTF-16 text. For "hi" plus one NUL unit, text is "hi" with nul
    // set; "hi" with two NULs keeps a NUL after the chop and goes to hexadecimal.
    if (value.type != REG_SZ || value.data.size() % 2 != 0)
        return std::nullopt;
    QString text(reinterpret_cast<const QChar *>(value.data.constData()), value.data.size() / 2);
    *nul = text.endsWith(QChar(0));
    if (*nul)
        text.chop(1);
    if (text.contains(QChar(0)) || !text.isValidUtf16())
        return std::nullopt;
    return text;
}

QJsonObject valueToJson(const RegistryValue &value)
{
    QJsonObject object{{QStringLiteral("name"), value.name}, {QStringLiteral("type"), double(value.type)}};
    bool nul = false;
    if (const std::optional<QString> text = asText(value, &nul)) {
        object.insert(QStringLiteral("text"), *text);
        if (nul)
            object.insert(QStringLiteral("nul"), true);
    } else {
        object.insert(QStringLiteral("data"), QString::fromLatin1(value.data.toHex()));
    }
    return object;
}

std::optional<RegistryValue> parseValue(const QJsonValue &json, QString *problem)
{
    const QJsonObject object = json.toObject();
    const QJsonValue name = object.value(u"name");
    const QJsonValue type = object.value(u"type");
    const double typeNumber = type.toDouble(-1);
    // The range test comes before the cast, so DWORD(typeNumber) is only taken of a value in
    // range; the last test rejects fractions, as 4.5 becomes 4.
    if (!json.isObject() || !name.isString() || !type.isDouble() || typeNumber < 0 || typeNumber > 0xFFFFFFFF
        || typeNumber != double(DWORD(typeNumber))) {
        *problem = QStringLiteral("a value without a name and a type");
        return std::nullopt;
    }
    RegistryValue value{name.toString(), DWORD(typeNumber), {}};
    const QJsonValue data = object.value(u"data");
    const QJsonValue text = object.value(u"text");
    const QJsonValue nul = object.value(u"nul");
    // The data form allows only name, type and data, for any type; the text form only REG_SZ with
    // name, type, text and an optional boolean nul.
    if (object.size() == 3 && data.isString()) {
        const QByteArray hex = data.toString().toLatin1();
        value.data = QByteArray::fromHex(hex);
        // fromHex skips what it cannot read, so the bytes are encoded again and compared: odd
        // length or a non-hex character no longer matches, while uppercase digits do.
        if (value.data.toHex() == hex.toLower())
            return value;
    } else if (value.type == REG_SZ && text.isString()
               && (object.size() == 3 || (object.size() == 4 && nul.isBool()))) {
        QString units = text.toString();
        if (nul.toBool())
            units += QChar(0);
        value.data = QByteArray(reinterpret_cast<const char *>(units.utf16()), units.size() * 2);
        return value;
    }
    *problem = QStringLiteral("value \"%1\" has neither hexadecimal data nor REG_SZ text").arg(value.name);
    return std::nullopt;
}

std::optional<RegistryKey> parseKey(const QJsonValue &json, QString *problem)
{
    const QJsonObject object = json.toObject();
    const QJsonValue path = object.value(u"path");
    const QJsonValue values = object.value(u"values");
    // toObject gives an empty object for a non-object, so json.isObject is checked as well; any
    // member beyond path and values makes the key invalid.
    if (!json.isObject() || object.size() != 2 || !path.isString() || !values.isArray()) {
        *problem = QStringLiteral("a key is not {path, values}");
        return std::nullopt;
    }
    RegistryKey key{path.toString(), {}};
    for (const QJsonValue &item : values.toArray()) {
        std::optional<RegistryValue> value = parseValue(item, problem);
        if (!value)
            return std::nullopt;
        // Value names compare without case, so "Port" and "port" in one key count as the same
        // value twice.
        if (key.findValue(value->name)) {
            *problem = QStringLiteral("key \"%1\" holds value \"%2\" twice").arg(key.path, value->name);
            return std::nullopt;
        }
        key.values.push_back(*value);
    }
    return key;
}

} // namespace

RegistryValue *RegistryKey::findValue(const QString &name)
{
    for (RegistryValue &value : values)
        if (sameName(value.name, name))
            return &value;
    return nullptr;
}

RegistryKey *RegistryData::findKey(const QString &path)
{
    const QString wanted = plainPath(path);
    for (RegistryKey &key : keys)
        if (sameName(plainPath(key.path), wanted))
            return &key;
    return nullptr;
}

bool RegistryData::hasKey(const QString &path) const
{
    const QString wanted = plainPath(path);
    // The trailing backslash keeps A\B from counting as above A\BC; for A\B a listed A\B\C
    // matches.
    const QString below = wanted + u'\\';
    for (const RegistryKey &key : keys) {
        const QString listed = plainPath(key.path);
        if (sameName(listed, wanted) || listed.startsWith(below, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QByteArray serializeRegistry(const RegistryData &data)
{
    QJsonArray keys;
    for (const RegistryKey &key : data.keys) {
        QJsonArray values;
        for (const RegistryValue &value : key.values)
            values.append(valueToJson(value));
        keys.append(QJsonObject{{QStringLiteral("path"), key.path}, {QStringLiteral("values"), values}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), formatName}, {QStringLiteral("keys"), keys}}).toJson();
}

std::optional<RegistryData> parseRegistry(const QByteArray &bytes, QString *problem)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (document.isNull()) {
        *problem = error.errorString();
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    // A document whose root is an array reads as an empty object and fails here; members other
    // than format and keys are ignored.
    if (root.value(u"format").toString() != formatName || !root.value(u"keys").isArray()) {
        *problem = QStringLiteral("not a registry store");
        return std::nullopt;
    }
    RegistryData data;
    for (const QJsonValue &item : root.value(u"keys").toArray()) {
        std::optional<RegistryKey> key = parseKey(item, problem);
        if (!key)
            return std::nullopt;
        // Duplicates are found through findKey, so paths differing only in case or empty
        // components, such as A\B and a\\b\, are the same key.
        if (data.findKey(key->path)) {
            *problem = QStringLiteral("key \"%1\" is there twice").arg(key->path);
            return std::nullopt;
        }
        data.keys.push_back(*key);
    }
    return data;
}

} // namespace platform
