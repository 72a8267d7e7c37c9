/*
 * Declares test doubles for two WMI COM interfaces, so that code changing a network adapter's
 * configuration can be checked call by call without a WMI service. A changing call asks the
 * services double for the class definition, takes a method's signature from it, spawns an
 * in-parameters object, fills it with Put and passes it to ExecMethod. The services and the
 * objects share one CallLog, which puts the steps of different objects into a single ordered list.
 * A test scripts outcomes before the call they are meant for, and then compares the log line by
 * line.
 */
#pragma once

#include "platform/windows/ComPtr.h"
#include "platform/windows/Variant.h"

#include <QString>
#include <QStringList>

#include <wbemidl.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quillon::test {

// What a WMI method takes: its in-parameters, in order, with their CIM types.
struct MethodSignature {
    // The bare method name, as it also appears in the log, e.g. "EnableStatic".
    QString method;
    // Pairs of name and CIM type. Put judges a value by the VARIANT type that belongs to the CIM
    // type, not by the CIM type itself: for the uint16 array GatewayCostMetric it takes
    // VT_ARRAY|VT_I4 and answers VT_ARRAY|VT_I2 with WBEM_E_TYPE_MISMATCH.
    std::vector<std::pair<QString, CIMTYPE>> parameters;
};

// The documented methods of Win32_NetworkAdapterConfiguration that the program calls.
std::vector<MethodSignature> AdapterConfigurationMethods();

// Everything done through the double, one line a step, e.g.
//   "GetObject Win32_NetworkAdapterConfiguration", "GetMethod EnableStatic",
//   "Put IPAddress VT_ARRAY|VT_BSTR 192.0.2.10,192.0.2.11",
//   "ExecMethod <path> EnableStatic".
using CallLog = std::shared_ptr<QStringList>;

// An IWbemClassObject: an instance with properties to read, a class with method signatures,
// or a method's in-parameters, which refuse a name the signature lacks (WBEM_E_NOT_FOUND) or
// a VARIANT type that is not the one WMI carries the parameter's CIM type in
// (WBEM_E_TYPE_MISMATCH), as WMI does.
class FakeWbemObject : public IWbemClassObject {
public:
    // The arguments choose the role. The log alone gives a plain instance, filled through
    // SetProperty; methods make it a class definition; parameters make it an in-parameters object
    // whose Put checks against that signature, as in FakeWbemObject(log_, {}, signature).
    FakeWbemObject(CallLog log, std::vector<MethodSignature> methods = {},
                   std::optional<MethodSignature> parameters = std::nullopt);
    // Public, so that a test can also put an object on the stack. Such an object must not have its
    // last reference released, since its lifetime belongs to the scope.
    virtual ~FakeWbemObject() = default;

    // Gives an instance a property to read, before or after it has been handed to a
    // WmiAdapterConfig. A property set to VT_NULL and one never set are separate cases for the
    // reading code, and the tests cover both.
    void SetProperty(const QString& name, const Variant& value);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetQualifierSet(IWbemQualifierSet**) override;
    // By the COM rules for out-parameters the VARIANT belongs to the caller afterwards, who has to
    // clear it.
    HRESULT STDMETHODCALLTYPE Get(LPCWSTR name, LONG flags, VARIANT* value, CIMTYPE* type,
                                  LONG* flavor) override;
    // Logs the name, the VARIANT type and the values joined by commas. An empty string or array
    // leaves the line ending in a blank, e.g. "Put DNSDomain VT_BSTR ", and expected texts need
    // that blank too.
    HRESULT STDMETHODCALLTYPE Put(LPCWSTR name, LONG flags, VARIANT* value, CIMTYPE type) override;
    HRESULT STDMETHODCALLTYPE Delete(LPCWSTR) override;
    HRESULT STDMETHODCALLTYPE GetNames(LPCWSTR, LONG, VARIANT*, SAFEARRAY**) override;
    HRESULT STDMETHODCALLTYPE BeginEnumeration(LONG) override;
    HRESULT STDMETHODCALLTYPE Next(LONG, BSTR*, VARIANT*, CIMTYPE*, LONG*) override;
    HRESULT STDMETHODCALLTYPE EndEnumeration() override;
    HRESULT STDMETHODCALLTYPE GetPropertyQualifierSet(LPCWSTR, IWbemQualifierSet**) override;
    HRESULT STDMETHODCALLTYPE Clone(IWbemClassObject**) override;
    HRESULT STDMETHODCALLTYPE GetObjectText(LONG, BSTR*) override;
    HRESULT STDMETHODCALLTYPE SpawnDerivedClass(LONG, IWbemClassObject**) override;
    // Called on the signature object that GetMethod gave, it makes the object to fill with Put,
    // and is logged under the method's name, e.g. "SpawnInstance EnableStatic".
    HRESULT STDMETHODCALLTYPE SpawnInstance(LONG flags, IWbemClassObject** instance) override;
    HRESULT STDMETHODCALLTYPE CompareTo(LONG, IWbemClassObject*) override;
    HRESULT STDMETHODCALLTYPE GetPropertyOrigin(LPCWSTR, BSTR*) override;
    HRESULT STDMETHODCALLTYPE InheritsFrom(LPCWSTR) override;
    // The step between GetObject and SpawnInstance. For EnableDHCP, which takes no parameters, the
    // tests expect ExecMethod to follow directly.
    HRESULT STDMETHODCALLTYPE GetMethod(LPCWSTR name, LONG flags, IWbemClassObject** in,
                                        IWbemClassObject** out) override;
    HRESULT STDMETHODCALLTYPE PutMethod(LPCWSTR, LONG, IWbemClassObject*,
                                        IWbemClassObject*) override;
    HRESULT STDMETHODCALLTYPE DeleteMethod(LPCWSTR) override;
    HRESULT STDMETHODCALLTYPE BeginMethodEnumeration(LONG) override;
    HRESULT STDMETHODCALLTYPE NextMethod(LONG, BSTR*, IWbemClassObject**,
                                         IWbemClassObject**) override;
    HRESULT STDMETHODCALLTYPE EndMethodEnumeration() override;
    HRESULT STDMETHODCALLTYPE GetMethodQualifierSet(LPCWSTR, IWbemQualifierSet**) override;
    HRESULT STDMETHODCALLTYPE GetMethodOrigin(LPCWSTR, BSTR*) override;

private:
    // Starts at 1: whoever creates the object owns that reference, and either gives it to a ComPtr
    // without a further AddRef or releases it.
    ULONG references_ = 1;
    CallLog log_;
    std::vector<MethodSignature> methods_;
    // Holds a value only in an in-parameters object; an instance or a class definition leaves it
    // at nullopt.
    std::optional<MethodSignature> parameters_;
    std::vector<std::pair<QString, Variant>> properties_;
};

// An IWbemServices that knows the class Win32_NetworkAdapterConfiguration with its documented
// method signatures, logs every call, and answers ExecMethod with the next scripted outcome:
// a ReturnValue (0 when none is scripted) or a failed HRESULT.
class RecordingWbemServices : public IWbemServices {
public:
    explicit RecordingWbemServices(CallLog log);
    virtual ~RecordingWbemServices() = default;

    // Queues a call that gets through and whose method reports this code. A code above the signed
    // range, such as 2147749889, is still a ReturnValue here and not a failed HRESULT.
    void ScriptReturnValue(quint32 code) { outcomes_.push_back({S_OK, code}); }
    // Queues a call that fails itself, so there is no ReturnValue to read. The result has to be a
    // failure code: S_OK would queue the same outcome as ScriptReturnValue(0).
    void ScriptFailure(HRESULT result) { outcomes_.push_back({result, 0}); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE OpenNamespace(const BSTR, LONG, IWbemContext*, IWbemServices**,
                                            IWbemCallResult**) override;
    HRESULT STDMETHODCALLTYPE CancelAsyncCall(IWbemObjectSink*) override;
    HRESULT STDMETHODCALLTYPE QueryObjectSink(LONG, IWbemObjectSink**) override;
    // The first step of each changing call; the class definition it gives is where the method
    // signatures come from.
    HRESULT STDMETHODCALLTYPE GetObject(const BSTR path, LONG flags, IWbemContext* context,
                                        IWbemClassObject** object,
                                        IWbemCallResult** callResult) override;
    HRESULT STDMETHODCALLTYPE GetObjectAsync(const BSTR, LONG, IWbemContext*,
                                             IWbemObjectSink*) override;
    HRESULT STDMETHODCALLTYPE PutClass(IWbemClassObject*, LONG, IWbemContext*,
                                       IWbemCallResult**) override;
    HRESULT STDMETHODCALLTYPE PutClassAsync(IWbemClassObject*, LONG, IWbemContext*,
                                            IWbemObjectSink*) override;
    HRESULT STDMETHODCALLTYPE DeleteClass(const BSTR, LONG, IWbemContext*,
                                          IWbemCallResult**) override;
    HRESULT STDMETHODCALLTYPE DeleteClassAsync(const BSTR, LONG, IWbemContext*,
                                               IWbemObjectSink*) override;
    HRESULT STDMETHODCALLTYPE CreateClassEnum(const BSTR, LONG, IWbemContext*,
                                              IEnumWbemClassObject**) override;
    HRESULT STDMETHODCALLTYPE CreateClassEnumAsync(const BSTR, LONG, IWbemContext*,
                                                   IWbemObjectSink*) override;
    HRESULT STDMETHODCALLTYPE PutInstance(IWbemClassObject*, LONG, IWbemContext*,
                                          IWbemCallResult**) override;
    HRESULT STDMETHODCALLTYPE PutInstanceAsync(IWbemClassObject*, LONG, IWbemContext*,
                                               IWbemObjectSink*) override;
    HRESULT STDMETHODCALLTYPE DeleteInstance(const BSTR, LONG, IWbemContext*,
                                             IWbemCallResult**) override;
    HRESULT STDMETHODCALLTYPE DeleteInstanceAsync(const BSTR, LONG, IWbemContext*,
                                                  IWbemObjectSink*) override;
    HRESULT STDMETHODCALLTYPE CreateInstanceEnum(const BSTR, LONG, IWbemContext*,
                                                 IEnumWbemClassObject**) override;
    HRESULT STDMETHODCALLTYPE CreateInstanceEnumAsync(const BSTR, LONG, IWbemContext*,
                                                      IWbemObjectSink*) override;
    HRESULT STDMETHODCALLTYPE ExecQuery(const BSTR, const BSTR, LONG, IWbemContext*,
                                        IEnumWbemClassObject**) override;
    HRESULT STDMETHODCALLTYPE ExecQueryAsync(const BSTR, const BSTR, LONG, IWbemContext*,
                                             IWbemObjectSink*) override;
    HRESULT STDMETHODCALLTYPE ExecNotificationQuery(const BSTR, const BSTR, LONG, IWbemContext*,
                                                    IEnumWbemClassObject**) override;
    HRESULT STDMETHODCALLTYPE ExecNotificationQueryAsync(const BSTR, const BSTR, LONG,
                                                         IWbemContext*, IWbemObjectSink*) override;
    // Logs the object path and the method, adding " (no parameters)" when the method is run
    // without an in-parameters object. An in-parameters object on which nothing was Put does not
    // get that addition.
    HRESULT STDMETHODCALLTYPE ExecMethod(const BSTR path, const BSTR method, LONG flags,
                                         IWbemContext* context, IWbemClassObject* in,
                                         IWbemClassObject** out,
                                         IWbemCallResult** callResult) override;
    HRESULT STDMETHODCALLTYPE ExecMethodAsync(const BSTR, const BSTR, LONG, IWbemContext*,
                                              IWbemClassObject*, IWbemObjectSink*) override;

private:
    // One answer of ExecMethod. The returnValue counts only when result is a success code.
    struct Outcome {
        HRESULT result;
        quint32 returnValue;
    };

    ULONG references_ = 1;
    CallLog log_;
    // Kept in the order scripted, one entry for one ExecMethod.
    std::vector<Outcome> outcomes_;
};

// "VT_ARRAY|VT_BSTR" and the like.
QString VarTypeName(VARTYPE type);

} // namespace quillon::test
