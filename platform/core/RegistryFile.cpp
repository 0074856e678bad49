#include "platform/core/RegistryFile.h"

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

std::optional<RegistryValue> parseValue(const QJsonValue &json, QString *problem)
{
    const QJsonObject object = json.toObject();
    const QJsonValue name = object.value(u"name");
    const QJsonValue type = object.value(u"type");
    const QJsonValue data = object.value(u"data");
    const double typeNumber = type.toDouble(-1);
    if (!json.isObject() || object.size() != 3 || !name.isString() || !type.isDouble()
        || typeNumber < 0 || typeNumber > 0xFFFFFFFF || typeNumber != double(DWORD(typeNumber))
        || !data.isString()) {
        *problem = QStringLiteral("a value is not {name, type, data}");
        return std::nullopt;
    }
    const QByteArray hex = data.toString().toLatin1();
    const auto decoded = QByteArray::fromHex(hex);
    if (decoded.toHex() != hex.toLower()) {
        *problem = QStringLiteral("value \"%1\" has data that is not hexadecimal").arg(name.toString());
        return std::nullopt;
    }
    return RegistryValue{name.toString(), DWORD(typeNumber), decoded};
}

std::optional<RegistryKey> parseKey(const QJsonValue &json, QString *problem)
{
    const QJsonObject object = json.toObject();
    const QJsonValue path = object.value(u"path");
    const QJsonValue values = object.value(u"values");
    if (!json.isObject() || object.size() != 2 || !path.isString() || !values.isArray()) {
        *problem = QStringLiteral("a key is not {path, values}");
        return std::nullopt;
    }
    RegistryKey key{path.toString(), {}};
    for (const QJsonValue &item : values.toArray()) {
        std::optional<RegistryValue> value = parseValue(item, problem);
        if (!value)
            return std::nullopt;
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
    for (RegistryKey &key : keys)
        if (sameName(key.path, path))
            return &key;
    return nullptr;
}

QByteArray serializeRegistry(const RegistryData &data)
{
    QJsonArray keys;
    for (const RegistryKey &key : data.keys) {
        QJsonArray values;
        for (const RegistryValue &value : key.values)
            values.append(QJsonObject{{QStringLiteral("name"), value.name},
                                      {QStringLiteral("type"), double(value.type)},
                                      {QStringLiteral("data"), QString::fromLatin1(value.data.toHex())}});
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
    if (root.value(u"format").toString() != formatName || !root.value(u"keys").isArray()) {
        *problem = QStringLiteral("not a registry store");
        return std::nullopt;
    }
    RegistryData data;
    for (const QJsonValue &item : root.value(u"keys").toArray()) {
        std::optional<RegistryKey> key = parseKey(item, problem);
        if (!key)
            return std::nullopt;
        if (data.findKey(key->path)) {
            *problem = QStringLiteral("key \"%1\" is there twice").arg(key->path);
            return std::nullopt;
        }
        data.keys.push_back(*key);
    }
    return data;
}

} // namespace platform
