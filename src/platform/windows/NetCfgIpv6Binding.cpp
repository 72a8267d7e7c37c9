#include "platform/windows/NetCfgIpv6Binding.h"

#include "platform/windows/ComPtr.h"

#include <devguid.h>
#include <netcfgx.h>

namespace quillon {

namespace {

constexpr DWORD kLockWaitMilliseconds = 5000;

// The network configuration loaded under its write lock; unloaded and unlocked when it goes.
class LockedNetworkConfiguration {
public:
    HRESULT Open()
    {
        HRESULT result = CoCreateInstance(CLSID_CNetCfg, nullptr, CLSCTX_INPROC_SERVER, IID_INetCfg,
                                          reinterpret_cast<void**>(config_.put()));
        if (SUCCEEDED(result))
            result =
                config_->QueryInterface(IID_INetCfgLock, reinterpret_cast<void**>(lock_.put()));
        if (FAILED(result))
            return result;
        LPWSTR holder = nullptr;
        result = lock_->AcquireWriteLock(kLockWaitMilliseconds, L"Quillon", &holder);
        CoTaskMemFree(holder);
        if (result != S_OK)
            return result;
        locked_ = true;
        result = config_->Initialize(nullptr);
        initialized_ = SUCCEEDED(result);
        return result;
    }

    ~LockedNetworkConfiguration()
    {
        if (initialized_)
            config_->Uninitialize();
        if (locked_)
            lock_->ReleaseWriteLock();
    }

    INetCfg* get() const { return config_.get(); }

private:
    ComPtr<INetCfg> config_;
    ComPtr<INetCfgLock> lock_;
    bool locked_ = false;
    bool initialized_ = false;
};

// The network adapter component with this instance GUID; ERROR_NOT_FOUND's HRESULT when none.
HRESULT FindAdapter(INetCfg* config, const GUID& adapter, ComPtr<INetCfgComponent>& found)
{
    ComPtr<IEnumNetCfgComponent> components;
    HRESULT result = config->EnumComponents(&GUID_DEVCLASS_NET, components.put());
    if (FAILED(result))
        return result;
    for (;;) {
        ComPtr<INetCfgComponent> component;
        ULONG fetched = 0;
        result = components->Next(1, component.put(), &fetched);
        if (result != S_OK || fetched == 0)
            return FAILED(result) ? result : HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        GUID instance{};
        if (SUCCEEDED(component->GetInstanceGuid(&instance)) && IsEqualGUID(instance, adapter)) {
            found = component;
            return S_OK;
        }
    }
}

} // namespace

HRESULT SetIpv6Binding(const GUID& adapter, bool bound)
{
    LockedNetworkConfiguration config;
    HRESULT result = config.Open();
    if (result != S_OK)
        return result;
    ComPtr<INetCfgComponent> ipv6;
    result = config.get()->FindComponent(L"ms_tcpip6", ipv6.put());
    if (result != S_OK)
        return FAILED(result) ? result : HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    ComPtr<INetCfgComponent> card;
    if (result = FindAdapter(config.get(), adapter, card); FAILED(result))
        return result;
    ComPtr<INetCfgComponentBindings> bindings;
    result = ipv6->QueryInterface(IID_INetCfgComponentBindings,
                                  reinterpret_cast<void**>(bindings.put()));
    if (FAILED(result))
        return result;
    result = bound ? bindings->BindTo(card.get()) : bindings->UnbindFrom(card.get());
    if (FAILED(result))
        return result;
    return config.get()->Apply();
}

} // namespace quillon
