#pragma once
// What kva-setup-cli prints: aligned columns for people, one JSON document
// for scripts. Secrets never pass through here.
#include "CliSettings.h"
#include "ConfigTypes.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <vector>

// A device that answered discovery, with the name of the adapter it was
// heard on.
struct TFoundDevice {
    DeviceRecord Record;
    QString Adapter;
};

// Each column as wide as its widest cell, two blanks apart, no trailing
// blanks; one line per row.
QString Columns(const QList<QStringList>& rows);
QString JsonText(const QJsonArray& list);
QString JsonText(const QJsonObject& object);

QString MacOf(const DeviceRecord& device);
QString NameOf(const DeviceRecord& device);

QJsonObject DeviceJson(const TFoundDevice& device);
QString DeviceTable(const std::vector<TFoundDevice>& devices);

// none, wep, wpa-psk or wpa (enterprise): the --security that joins it.
QString SurveySecurity(const SurveyEntry& ap);
QJsonObject SurveyJson(const SurveyEntry& ap);
QString SurveyTable(const std::vector<SurveyEntry>& aps);

// show: the device's settings, a name and a value per line.
QString SettingsText(const TFoundDevice& device, const TDeviceConfig& config, bool showKeys);
// show --json.
QJsonObject ShowJson(const TFoundDevice& device, const TDeviceConfig& config, bool showKeys);
