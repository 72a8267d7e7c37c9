/*
 * Runs one WQL query for the adapter configurations and wraps each instance in a WmiAdapterConfig,
 * all of them sharing one services connection. Connection names come from the registry, then from
 * the IP helper; NetBT name-server lists go straight into the registry. The class declares no
 * fields, so each Connect queries anew. Failures of the query and of registry writes are thrown as
 * PlatformError.
 */
#include "platform/windows/WmiAdapterConfigService.h"

#include "platform/PlatformError.h"
#include "platform/windows/IpHelperAdapters.h"
#include "platform/windows/Registry.h"
#include "platform/windows/Variant.h"
#include "platform/windows/WindowsErrorText.h"
#include "platform/windows/WmiAdapterConfig.h"
#include "platform/windows/WmiServices.h"

namespace quillon {

namespace {

const QString kNetworkClassKey = QStringLiteral(
    "SYSTEM\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\");
// The setting id follows Tcpip_ directly, with no backslash between: both together are the key's
// name.
const QString kNetBTInterfaces =
    QStringLiteral("System\\CurrentControlSet\\Services\\NetBT\\Parameters\\Interfaces\\Tcpip_");

} // namespace

AdapterConfigList WmiAdapterConfigService::Connect()
{
    ComPtr<IWbemServices> services = ConnectToCimv2();
    const Bstr language(QStringLiteral("WQL"));
    const Bstr query(QStringLiteral("SELECT * FROM ")
                     + QString::fromWCharArray(WmiAdapterConfig::kClassName));
    ComPtr<IEnumWbemClassObject> instances;
    // With WBEM_FLAG_RETURN_IMMEDIATELY the call returns before the query has run, so an error in
    // it may surface only in Next; hence the check in both places.
    HRESULT result = services->ExecQuery(language.get(), query.get(),
                                         WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                         nullptr, instances.put());
    if (FAILED(result))
        throw PlatformError(
            ComFailure(QStringLiteral("Listing the network adapter configurations"), result)
                .toStdString());
    AdapterConfigList adapters;
    for (;;) {
        ComPtr<IWbemClassObject> instance;
        ULONG returned = 0;
        result = instances->Next(static_cast<LONG>(WBEM_INFINITE), 1, instance.put(), &returned);
        if (FAILED(result))
            throw PlatformError(
                ComFailure(QStringLiteral("Reading the network adapter configurations"), result)
                    .toStdString());
        // The end of the enumeration is a success code (WBEM_S_FALSE), which FAILED lets through;
        // the count of zero is what ends the loop.
        if (returned == 0)
            break;
        adapters.push_back(std::make_unique<WmiAdapterConfig>(services, std::move(instance)));
    }
    return adapters;
}

QString WmiAdapterConfigService::ConnectionName(const QString& settingId) const
{
    const RegistryKey key(HKEY_LOCAL_MACHINE,
                          kNetworkClassKey + settingId + QStringLiteral("\\Connection"),
                          KEY_QUERY_VALUE);
    QString name = key.text(QStringLiteral("Name")).value_or(QString());
    if (name.isEmpty() && !settingId.isEmpty())
        name = IpHelperConnectionName(settingId);
    return name.isEmpty() ? QStringLiteral("[?]") : name;
}

void WmiAdapterConfigService::WriteNameServerList(const QString& settingId,
                                                  const QStringList& servers)
{
    RegistryKey key(HKEY_LOCAL_MACHINE, kNetBTInterfaces + settingId, KEY_SET_VALUE);
    // The numbers tell the failures apart: 1 when the key did not open, 2 when the value was not
    // written.
    if (!key.isOpen())
        throw PlatformError("REG_MULTI_SZ Write Error (1)");
    if (key.setMultiText(QStringLiteral("NameServerList"), servers) != ERROR_SUCCESS)
        throw PlatformError("REG_MULTI_SZ Write Error (2)");
}

} // namespace quillon
