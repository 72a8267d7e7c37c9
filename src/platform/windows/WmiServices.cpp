/*
 * Connects to WMI and carries out single method calls on its objects. ConnectToCimv2 prepares COM
 * on the calling thread, makes the connection and sets the security of its proxy. A WmiMethodCall
 * then goes through a fixed order: the constructor fetches the method's signature and makes an
 * empty parameter object, Set fills it, and Run sends it and extracts the return code. COM
 * failures on this path are turned into PlatformError, except those of the COM and proxy security
 * setup, whose results are not examined.
 */
#include "platform/windows/WmiServices.h"

#include "platform/PlatformError.h"
#include "platform/windows/WindowsErrorText.h"

#include <objbase.h>

namespace quillon {

namespace {

// COM for this thread, and the process's default security: WMI impersonates its caller. The
// first caller's choice of apartment stands (Qt's window thread is already single-threaded).
void PrepareCom()
{
    // The initializer of a thread_local runs once per thread, so repeated connections from one
    // thread do not initialize COM again. The value itself carries nothing; it exists to give the
    // lambda a place to run.
    thread_local const bool prepared = [] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // Fails with RPC_E_TOO_LATE when something in the process set it already; that stands.
        CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                             RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
        return true;
    }();
    (void)prepared;
}

} // namespace

ComPtr<IWbemServices> ConnectToCimv2()
{
    // Must come first: CoCreateInstance fails on a thread where COM has not been initialized.
    PrepareCom();
    ComPtr<IWbemLocator> locator;
    HRESULT result = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWbemLocator, reinterpret_cast<void**>(locator.put()));
    if (FAILED(result))
        throw PlatformError(
            ComFailure(QStringLiteral("Creating the WMI locator"), result).toStdString());
    ComPtr<IWbemServices> services;
    const Bstr space(QStringLiteral("ROOT\\CIMV2"));
    // Null user and password mean the connection is made as the current user, and the null locale
    // means the current one.
    result = locator->ConnectServer(space.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                    services.put());
    if (FAILED(result))
        throw PlatformError(
            ComFailure(QStringLiteral("Connecting to WMI (ROOT\\CIMV2)"), result).toStdString());
    // The calls through this proxy impersonate us, so WMI acts with our rights.
    CoSetProxyBlanket(services.get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                      RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
    return services;
}

WmiMethodCall::WmiMethodCall(ComPtr<IWbemServices> services, const QString& className,
                             const QString& method)
    : services_(std::move(services)), className_(className), method_(method)
{
    // Method signatures belong to the class definition, so the class is fetched here by name; the
    // object to act on is not needed until Run.
    ComPtr<IWbemClassObject> classObject;
    const Bstr classPath(className_);
    HRESULT result = services_->GetObject(classPath.get(), 0, nullptr, classObject.put(), nullptr);
    if (FAILED(result))
        Fail(QStringLiteral("Getting the class"), result);
    ComPtr<IWbemClassObject> signature;
    result = classObject->GetMethod(reinterpret_cast<LPCWSTR>(method_.utf16()), 0, signature.put(),
                                    nullptr);
    if (FAILED(result))
        Fail(QStringLiteral("Getting the method"), result);
    // A method without in-parameters has no signature object.
    if (signature) {
        // The signature is itself a class, and its instance holds the values for this one call.
        // Without a signature inParameters_ stays null, which Set and Run both rely on.
        result = signature->SpawnInstance(0, inParameters_.put());
        if (FAILED(result))
            Fail(QStringLiteral("Making its parameters"), result);
    }
}

void WmiMethodCall::Set(const QString& parameter, const Variant& value)
{
    // A null inParameters_ means the method takes no in-parameters, so there is nothing to set. It
    // is reported as an error and not ignored, since the call would otherwise go out without the
    // value.
    if (!inParameters_)
        Fail(QStringLiteral("Setting ") + parameter,
             static_cast<HRESULT>(WBEM_E_INVALID_PARAMETER));
    // Put takes the value as const but is declared without it.
    const HRESULT result = inParameters_->Put(reinterpret_cast<LPCWSTR>(parameter.utf16()), 0,
                                              const_cast<VARIANT*>(value.get()), 0);
    if (FAILED(result))
        Fail(QStringLiteral("Setting ") + parameter, result);
}

ResultCode WmiMethodCall::Run(const QString& objectPath)
{
    const Bstr path(objectPath);
    const Bstr method(method_);
    ComPtr<IWbemClassObject> outParameters;
    // inParameters_ may be null here, which is what ExecMethod expects for a method without
    // in-parameters. The call is synchronous: with flags of 0 it returns once the method has
    // finished and outParameters is filled.
    HRESULT result = services_->ExecMethod(path.get(), method.get(), 0, nullptr,
                                           inParameters_.get(), outParameters.put(), nullptr);
    if (FAILED(result))
        Fail(QStringLiteral("Calling it"), result);
    Variant returned;
    // A successful ExecMethod does not by itself prove there is an out-parameter object, so it is
    // tested before it is used.
    if (!outParameters)
        Fail(QStringLiteral("Reading ReturnValue"), static_cast<HRESULT>(WBEM_E_NOT_FOUND));
    result = outParameters->Get(L"ReturnValue", 0, returned.get(), nullptr, nullptr);
    if (FAILED(result))
        Fail(QStringLiteral("Reading ReturnValue"), result);
    // Empty when the value cannot be taken as an unsigned number; that is thrown as a type
    // mismatch so that it is not mistaken for a result code.
    const std::optional<quint32> code = returned.toUnsigned();
    if (!code)
        Fail(QStringLiteral("Reading ReturnValue"), static_cast<HRESULT>(WBEM_E_TYPE_MISMATCH));
    // A code that reports failure is returned like any other: the method ran and gave its answer,
    // and judging it is left to the caller.
    return *code;
}

// Puts class, method and step in front of the error text, for example "Class.Method: Calling it".
// It does not return, so callers may go on to use what they have just tested.
void WmiMethodCall::Fail(const QString& step, HRESULT result) const
{
    throw PlatformError(
        ComFailure(className_ + QLatin1Char('.') + method_ + QStringLiteral(": ") + step, result)
            .toStdString());
}

} // namespace quillon
