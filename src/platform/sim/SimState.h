#pragma once

#include "platform/NetworkFingerprint.h"
#include "platform/Printers.h"
#include "platform/sim/SimIpv6.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace quillon {

// What a DHCP server would hand an adapter of the simulated machine.
struct SimLease {
    QStringList addresses;
    QStringList masks;
    QStringList gateways;
    QStringList dnsServers;

    bool operator==(const SimLease&) const = default;
};

// One adapter configuration. List properties are nullopt when the adapter reports no list.
struct SimAdapter {
    QString settingId;
    QString macAddress;
    QString serviceName;
    QString caption;
    QString dnsDomain;
    bool ipEnabled = true;
    bool dhcpEnabled = false;
    std::optional<QStringList> ipAddress;
    std::optional<QStringList> ipSubnet;
    std::optional<QStringList> defaultIPGateway;
    std::optional<QStringList> gatewayCostMetric;
    std::optional<QStringList> dnsServerSearchOrder;
    QString winsPrimaryServer;
    QString winsSecondaryServer;
    std::optional<SimLease> dhcpLease;
    // Its IPv6, beside the service's IPv4 texts: an adapter the file says nothing of takes what
    // the network offers and has been offered nothing.
    Ipv6State ipv6;
    std::optional<SimRouterAdvertisement> routerAdvertisement;
    NetworkFingerprint network; // the network the adapter is on

    bool operator==(const SimAdapter&) const = default;
};

struct SimAccount {
    QString user;
    QString domain;
    QString password;
};

// A process started under another account (the password is never recorded).
struct SimLaunch {
    QString user;
    QString domain;
    QString program;
    QStringList arguments;
};

// One call of a method that can change the machine. Arguments keep their order; an omitted
// optional argument is null, a list is an array of texts.
struct SimCall {
    QString method;
    QString adapter; // SettingID for adapter methods, "" otherwise
    QJsonArray arguments;
    std::uint32_t result = 0;

    bool operator==(const SimCall&) const = default;
};

struct SimState {
    bool connectFails = false;
    QList<SimAdapter> adapters;
    QMap<QString, QString> connectionNames; // SettingID -> name
    QMap<QString, QStringList> nameServerLists; // SettingID -> NetBT name servers
    int nameServerListError = 0; // 1: store cannot be opened, 2: write fails

    QString hostName;
    QString workgroup;
    // The desktop's proxy as its JSON object ("mode": "none" | "manual" | "auto", "http",
    // "https", "ftp", "socks": "host:port", "sameForAll", "directHosts", "autoConfigUrl");
    // none: the desktop keeps no proxy.
    std::optional<QJsonObject> desktopProxy;

    QList<PrinterInfo> printers;
    QString defaultPrinter;

    // Addresses (and "host:port") that do not answer a network check.
    QStringList silentAddresses;

    QStringList startedFiles;
    QStringList openedAddresses;

    bool autostartAvailable = true;
    QMap<QString, QString> autostart; // entry name -> command line

    bool isAdmin = true;
    QString currentUser;
    QList<SimAccount> accounts;
    QList<SimLaunch> launches;

    QMap<QString, QList<std::uint32_t>> scriptedResults; // method -> codes still to return
    QList<SimCall> calls;

    // The first adapter with this SettingID, nullptr when there is none.
    SimAdapter* adapter(const QString& settingId);
    const SimAdapter* adapter(const QString& settingId) const;
    // Removes and returns the next scripted code for the method, nullopt when none is queued.
    std::optional<std::uint32_t> takeScriptedResult(const QString& method);
    // The calls of one method, in order.
    QList<SimCall> callsOf(const QString& method) const;
};

// Throws PlatformError when a field has the wrong type (the message names the field).
SimState SimStateFromJson(const QJsonObject& json);
QJsonObject SimStateToJson(const SimState& state);
QJsonObject SimCallToJson(const SimCall& call);

} // namespace quillon
