#include "platform/desktop/GSettingsProxy.h"

#include "platform/PlatformError.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <memory>
#include <string_view>
#include <vector>

namespace quillon::gsettings_proxy {

namespace {

constexpr const char* kSchema = "org.gnome.system.proxy";

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using SettingsPtr = std::unique_ptr<GSettings, ObjectUnref>;

SettingsPtr Open(const char* schema) { return SettingsPtr(g_settings_new(schema)); }

void Check(gboolean written, const char* schema, const char* key)
{
    if (!written)
        throw PlatformError(std::string("GSettings: ") + schema + " " + key + " is locked");
}

void WriteServer(const char* schema, const ProxyServer& server)
{
    const SettingsPtr settings = Open(schema);
    const QByteArray host = server.host.toUtf8();
    g_settings_delay(settings.get());
    Check(g_settings_set_string(settings.get(), "host", host.constData()), schema, "host");
    Check(g_settings_set_int(settings.get(), "port", server.port), schema, "port");
    g_settings_apply(settings.get());
}

ProxyServer ReadServer(const char* schema)
{
    const SettingsPtr settings = Open(schema);
    gchar* host = g_settings_get_string(settings.get(), "host");
    ProxyServer server{QString::fromUtf8(host), g_settings_get_int(settings.get(), "port")};
    g_free(host);
    return server;
}

const char* ModeName(ProxyMode mode)
{
    switch (mode) {
    case ProxyMode::Manual:
        return "manual";
    case ProxyMode::Automatic:
        return "auto";
    case ProxyMode::None:
        break;
    }
    return "none";
}

// GIO falls back to a store in memory when the session has no dconf: a write there would
// vanish with this process while reporting success.
void RequireLastingStore()
{
    GSettingsBackend* backend = g_settings_backend_get_default();
    const std::string_view type = G_OBJECT_TYPE_NAME(backend);
    g_object_unref(backend);
    if (type == "GMemorySettingsBackend" || type == "GNullSettingsBackend")
        throw PlatformError("GSettings: this session keeps no settings (no dconf)");
}

} // namespace

bool Available()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr)
        return false;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
    if (schema == nullptr)
        return false;
    g_settings_schema_unref(schema);
    return true;
}

void Write(const ProxySettings& proxy)
{
    RequireLastingStore();
    WriteServer("org.gnome.system.proxy.http", proxy.http);
    WriteServer("org.gnome.system.proxy.https", proxy.https);
    WriteServer("org.gnome.system.proxy.ftp", proxy.ftp);
    WriteServer("org.gnome.system.proxy.socks", proxy.socks);

    const SettingsPtr settings = Open(kSchema);
    std::vector<QByteArray> hosts;
    for (const QString& host : proxy.directHosts)
        hosts.push_back(host.toUtf8());
    std::vector<const gchar*> hostPointers;
    for (const QByteArray& host : hosts)
        hostPointers.push_back(host.constData());
    hostPointers.push_back(nullptr);
    const QByteArray url = proxy.autoConfigUrl.toUtf8();
    // The mode last, in one change with the rest, so that no program reads a half-made proxy.
    g_settings_delay(settings.get());
    Check(g_settings_set_strv(settings.get(), "ignore-hosts", hostPointers.data()), kSchema,
          "ignore-hosts");
    Check(g_settings_set_string(settings.get(), "autoconfig-url", url.constData()), kSchema,
          "autoconfig-url");
    Check(g_settings_set_boolean(settings.get(), "use-same-proxy", proxy.sameForAll), kSchema,
          "use-same-proxy");
    Check(g_settings_set_string(settings.get(), "mode", ModeName(proxy.mode)), kSchema, "mode");
    g_settings_apply(settings.get());
    g_settings_sync();
}

ProxySettings Read()
{
    const SettingsPtr settings = Open(kSchema);
    ProxySettings proxy;
    gchar* mode = g_settings_get_string(settings.get(), "mode");
    const std::string_view modeName(mode);
    proxy.mode = modeName == "manual" ? ProxyMode::Manual
        : modeName == "auto"          ? ProxyMode::Automatic
                                      : ProxyMode::None;
    g_free(mode);
    gchar* url = g_settings_get_string(settings.get(), "autoconfig-url");
    proxy.autoConfigUrl = QString::fromUtf8(url);
    g_free(url);
    gchar** hosts = g_settings_get_strv(settings.get(), "ignore-hosts");
    for (gchar** host = hosts; *host != nullptr; ++host)
        proxy.directHosts.append(QString::fromUtf8(*host));
    g_strfreev(hosts);
    proxy.sameForAll = g_settings_get_boolean(settings.get(), "use-same-proxy");
    proxy.http = ReadServer("org.gnome.system.proxy.http");
    proxy.https = ReadServer("org.gnome.system.proxy.https");
    proxy.ftp = ReadServer("org.gnome.system.proxy.ftp");
    proxy.socks = ReadServer("org.gnome.system.proxy.socks");
    return proxy;
}

} // namespace quillon::gsettings_proxy
