#pragma once

#include "platform/ResultCodes.h"
#include "platform/windows/ComPtr.h"
#include "platform/windows/Variant.h"

#include <QString>

#include <wbemidl.h>

namespace quillon {

// The WMI services of namespace root\CIMV2 on this machine, with COM made ready for this thread
// first. Throws PlatformError when WMI cannot be reached.
ComPtr<IWbemServices> ConnectToCimv2();

// One call of a WMI method: its in-parameters are an instance of the method's documented
// signature (from the class definition), set one by one, then ExecMethod on the object's path;
// the result is the out-parameter ReturnValue. A failed COM step throws PlatformError naming
// the class and method: the service could not do the call at all, which is no result code.
class WmiMethodCall {
public:
    WmiMethodCall(ComPtr<IWbemServices> services, const QString& className, const QString& method);

    // Throws PlatformError when the signature has no such parameter or not of this type.
    void Set(const QString& parameter, const Variant& value);
    ResultCode Run(const QString& objectPath);

private:
    [[noreturn]] void Fail(const QString& step, HRESULT result) const;

    ComPtr<IWbemServices> services_;
    QString className_;
    QString method_;
    ComPtr<IWbemClassObject> inParameters_;
};

} // namespace quillon
