/*
 * Answers WMI calls in tests from fixed tables and queued outcomes, and writes the main calls to a
 * log. A caller gets the class object from GetObject, asks it for a method's in-parameters with
 * GetMethod, spawns an instance, fills it with Put and passes it to ExecMethod, whose result
 * object holds ReturnValue. The services object hands its log to the objects it creates, and they
 * hand it on, so the log shows the order of calls across them. Objects are reference counted as in
 * COM and delete themselves on the last Release.
 */
#include "RecordingWbem.h"

#include <algorithm>

namespace quillon::test {

namespace {

// A null name becomes readable text, so it can be logged and then simply fails the lookups.
QString Text(LPCWSTR text)
{
    return text ? QString::fromWCharArray(text) : QStringLiteral("(null)");
}

// How WMI carries a CIM type in a VARIANT (every integer of up to 32 bits as VT_I4).
VARTYPE CarrierOf(CIMTYPE type)
{
    // The array flag is taken off for the switch and put back at the end: CIM_STRING with the flag
    // gives VT_ARRAY|VT_BSTR, and a CIM_UINT16 array gives VT_ARRAY|VT_I4.
    const bool array = (type & CIM_FLAG_ARRAY) != 0;
    VARTYPE scalar = VT_EMPTY;
    switch (type & ~CIM_FLAG_ARRAY) {
    case CIM_STRING:
        scalar = VT_BSTR;
        break;
    case CIM_UINT8:
        scalar = VT_UI1;
        break;
    case CIM_SINT8:
    case CIM_SINT16:
    case CIM_UINT16:
    case CIM_SINT32:
    case CIM_UINT32:
        scalar = VT_I4;
        break;
    case CIM_BOOLEAN:
        scalar = VT_BOOL;
        break;
    // Types not listed stay VT_EMPTY, so Put turns down ordinary values for them.
    default:
        break;
    }
    return array ? static_cast<VARTYPE>(VT_ARRAY | scalar) : scalar;
}

// Passes a newly created object to the caller without AddRef: the caller takes over the reference
// it was created with. When there is nowhere to put the object, that reference is released here so
// it does not leak. Calls name the interface explicitly, because the argument is a pointer to the
// derived class and deduction would find two different types.
template<typename Interface> HRESULT Hand(Interface* object, Interface** out)
{
    if (out == nullptr) {
        object->Release();
        // The WBEM codes are enumerators of their own type, hence the casts to HRESULT.
        return static_cast<HRESULT>(WBEM_E_INVALID_PARAMETER);
    }
    *out = object;
    return S_OK;
}

} // namespace

// The methods GetMethod can find, with the parameters Put accepts for them. Names are compared
// exactly, including case, and the CIM types decide which VARIANT types pass. An empty parameter
// list, as for EnableDHCP, makes GetMethod return a null in-signature.
std::vector<MethodSignature> AdapterConfigurationMethods()
{
    constexpr CIMTYPE kStringArray = CIM_STRING | CIM_FLAG_ARRAY;
    return {
        {QStringLiteral("EnableStatic"),
         {{QStringLiteral("IPAddress"), kStringArray},
          {QStringLiteral("SubnetMask"), kStringArray}}},
        {QStringLiteral("SetGateways"),
         {{QStringLiteral("DefaultIPGateway"), kStringArray},
          {QStringLiteral("GatewayCostMetric"), CIM_UINT16 | CIM_FLAG_ARRAY}}},
        {QStringLiteral("EnableDHCP"), {}},
        {QStringLiteral("SetDNSServerSearchOrder"),
         {{QStringLiteral("DNSServerSearchOrder"), kStringArray}}},
        {QStringLiteral("SetDNSDomain"), {{QStringLiteral("DNSDomain"), CIM_STRING}}},
        {QStringLiteral("SetWINSServer"),
         {{QStringLiteral("WINSPrimaryServer"), CIM_STRING},
          {QStringLiteral("WINSSecondaryServer"), CIM_STRING}}},
    };
}

// Names the type without its array flag and puts the flag back in front, as in VT_ARRAY|VT_BSTR. A
// type missing from the table appears as its number, so VT_R8 is written as 5.
QString VarTypeName(VARTYPE type)
{
    static const std::map<VARTYPE, QString> names = {
        {VT_EMPTY, QStringLiteral("VT_EMPTY")}, {VT_NULL, QStringLiteral("VT_NULL")},
        {VT_I2, QStringLiteral("VT_I2")},       {VT_I4, QStringLiteral("VT_I4")},
        {VT_UI1, QStringLiteral("VT_UI1")},     {VT_UI2, QStringLiteral("VT_UI2")},
        {VT_UI4, QStringLiteral("VT_UI4")},     {VT_BSTR, QStringLiteral("VT_BSTR")},
        {VT_BOOL, QStringLiteral("VT_BOOL")},   {VT_VARIANT, QStringLiteral("VT_VARIANT")},
    };
    const auto scalar = names.find(static_cast<VARTYPE>(type & ~VT_ARRAY));
    const QString name = scalar == names.end() ? QString::number(type & ~VT_ARRAY) : scalar->second;
    return (type & VT_ARRAY) ? QStringLiteral("VT_ARRAY|") + name : name;
}

// One class plays several roles, depending on the arguments: with methods it is the class object,
// with parameters it is a method's in-signature or an instance of it, and with neither it is a
// plain result. Setting parameters is what turns on the checks in Put.
FakeWbemObject::FakeWbemObject(CallLog log, std::vector<MethodSignature> methods,
                               std::optional<MethodSignature> parameters)
    : log_(std::move(log)), methods_(std::move(methods)), parameters_(std::move(parameters))
{
}

// Keeps one entry per exact name: a second value replaces the first in place, and new names go to
// the end. Nothing is logged or checked here, which lets ExecMethod fill in its result without
// leaving a trace in the log.
void FakeWbemObject::SetProperty(const QString& name, const Variant& value)
{
    const auto same = [&](const auto& property) { return property.first == name; };
    const auto existing = std::find_if(properties_.begin(), properties_.end(), same);
    if (existing != properties_.end())
        existing->second = value;
    else
        properties_.emplace_back(name, value);
}

HRESULT FakeWbemObject::QueryInterface(REFIID riid, void** object)
{
    if (riid == IID_IUnknown || riid == IID_IWbemClassObject) {
        *object = static_cast<IWbemClassObject*>(this);
        // The pointer handed out counts as a reference of its own, which the caller has to
        // release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG FakeWbemObject::AddRef()
{
    return ++references_;
}

ULONG FakeWbemObject::Release()
{
    // The count is kept in a local because the member must not be read once the object has deleted
    // itself.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT FakeWbemObject::Get(LPCWSTR name, LONG, VARIANT* value, CIMTYPE* type, LONG* flavor)
{
    // Property names are matched without regard to case, unlike the parameter names in Put.
    const QString wanted = Text(name);
    for (const auto& [property, stored] : properties_) {
        if (property.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // The caller's VARIANT may be uninitialised, and VariantCopy clears its target first, so
        // it has to be made valid before the copy. Whatever it held is not freed.
        VariantInit(value);
        if (type)
            *type = CIM_EMPTY;
        if (flavor)
            *flavor = WBEM_FLAVOR_ORIGIN_LOCAL;
        // Strings and arrays are duplicated, so the caller can clear its value without harming the
        // stored property.
        return VariantCopy(value, const_cast<VARIANT*>(stored.get()));
    }
    return static_cast<HRESULT>(WBEM_E_NOT_FOUND);
}

// Stores a copy of the value, since the caller keeps and clears its own. On an object with
// parameters, the name must be declared and the type must fit; on others any property is taken.
HRESULT FakeWbemObject::Put(LPCWSTR name, LONG, VARIANT* value, CIMTYPE)
{
    const QString parameter = Text(name);
    Variant copy;
    VariantCopy(copy.get(), value);
    // Logged before the checks, so refused values show up in the log as well.
    log_->append(QStringLiteral("Put ") + parameter + QLatin1Char(' ') + VarTypeName(value->vt)
                 + QLatin1Char(' ') + copy.toText());
    if (parameters_) {
        const auto& known = parameters_->parameters;
        const auto match = std::find_if(known.begin(), known.end(), [&](const auto& entry) {
            return entry.first == parameter;
        });
        if (match == known.end())
            return static_cast<HRESULT>(WBEM_E_NOT_FOUND);
        // VT_NULL passes for any declared parameter; otherwise the type must match exactly.
        // GatewayCostMetric, a CIM_UINT16 array, needs VT_ARRAY|VT_I4, and VT_ARRAY|VT_UI2 is a
        // mismatch.
        if (value->vt != VT_NULL && value->vt != CarrierOf(match->second))
            return static_cast<HRESULT>(WBEM_E_TYPE_MISMATCH);
    }
    SetProperty(parameter, copy);
    return S_OK;
}

// The instance inherits the methods and the parameter checks but starts without the properties set
// on this object. The log names the method whose parameters are spawned, or "(class)" for an
// object without a signature.
HRESULT FakeWbemObject::SpawnInstance(LONG, IWbemClassObject** instance)
{
    log_->append(QStringLiteral("SpawnInstance ")
                 + (parameters_ ? parameters_->method : QStringLiteral("(class)")));
    return Hand<IWbemClassObject>(new FakeWbemObject(log_, methods_, parameters_), instance);
}

// The object returned through in carries a copy of the matched entry, which its Put and
// SpawnInstance then use. An unknown method leaves both output pointers unwritten.
HRESULT FakeWbemObject::GetMethod(LPCWSTR name, LONG, IWbemClassObject** in, IWbemClassObject** out)
{
    const QString method = Text(name);
    log_->append(QStringLiteral("GetMethod ") + method);
    const auto match = std::find_if(methods_.begin(), methods_.end(),
                                    [&](const auto& entry) { return entry.method == method; });
    if (match == methods_.end())
        return static_cast<HRESULT>(WBEM_E_NOT_FOUND);
    // There is no out-signature for any method, so a caller that asks for one gets null.
    if (out)
        *out = nullptr;
    // Without a place for the in-signature, the call just tells whether the method exists.
    if (in == nullptr)
        return S_OK;
    // Like WMI: a method without in-parameters has no in-signature.
    *in = match->parameters.empty() ? nullptr : new FakeWbemObject(log_, {}, *match);
    return S_OK;
}

// This and the methods down to GetMethodOrigin are here because the interface demands them. They
// fail with E_NOTIMPL, log nothing and leave their output arguments alone.
HRESULT FakeWbemObject::GetQualifierSet(IWbemQualifierSet**)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::Delete(LPCWSTR)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::GetNames(LPCWSTR, LONG, VARIANT*, SAFEARRAY**)
{
    return E_NOTIMPL;
}
// Properties cannot be listed; a reader has to know the name and use Get.
HRESULT FakeWbemObject::BeginEnumeration(LONG)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::Next(LONG, BSTR*, VARIANT*, CIMTYPE*, LONG*)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::EndEnumeration()
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::GetPropertyQualifierSet(LPCWSTR, IWbemQualifierSet**)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::Clone(IWbemClassObject**)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::GetObjectText(LONG, BSTR*)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::SpawnDerivedClass(LONG, IWbemClassObject**)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::CompareTo(LONG, IWbemClassObject*)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::GetPropertyOrigin(LPCWSTR, BSTR*)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::InheritsFrom(LPCWSTR)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::PutMethod(LPCWSTR, LONG, IWbemClassObject*, IWbemClassObject*)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::DeleteMethod(LPCWSTR)
{
    return E_NOTIMPL;
}
// Methods cannot be listed either; GetMethod finds them by name.
HRESULT FakeWbemObject::BeginMethodEnumeration(LONG)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::NextMethod(LONG, BSTR*, IWbemClassObject**, IWbemClassObject**)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::EndMethodEnumeration()
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::GetMethodQualifierSet(LPCWSTR, IWbemQualifierSet**)
{
    return E_NOTIMPL;
}
HRESULT FakeWbemObject::GetMethodOrigin(LPCWSTR, BSTR*)
{
    return E_NOTIMPL;
}

RecordingWbemServices::RecordingWbemServices(CallLog log) : log_(std::move(log))
{
}

HRESULT RecordingWbemServices::QueryInterface(REFIID riid, void** object)
{
    if (riid == IID_IUnknown || riid == IID_IWbemServices) {
        *object = static_cast<IWbemServices*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG RecordingWbemServices::AddRef()
{
    return ++references_;
}

ULONG RecordingWbemServices::Release()
{
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

// Knows the one class, by its exact name. An instance path such as
// Win32_NetworkAdapterConfiguration.Index=1 is logged but not found. Each successful call creates
// a fresh object, so properties put on an earlier one do not carry over.
HRESULT RecordingWbemServices::GetObject(const BSTR path, LONG, IWbemContext*,
                                         IWbemClassObject** object, IWbemCallResult**)
{
    const QString name = Text(path);
    log_->append(QStringLiteral("GetObject ") + name);
    if (name != u"Win32_NetworkAdapterConfiguration")
        return static_cast<HRESULT>(WBEM_E_NOT_FOUND);
    return Hand<IWbemClassObject>(new FakeWbemObject(log_, AdapterConfigurationMethods()), object);
}

// Path, method name and parameters are logged but not checked; the result depends on the queued
// outcomes alone.
HRESULT RecordingWbemServices::ExecMethod(const BSTR path, const BSTR method, LONG, IWbemContext*,
                                          IWbemClassObject* in, IWbemClassObject** out,
                                          IWbemCallResult**)
{
    log_->append(QStringLiteral("ExecMethod ") + Text(path) + QLatin1Char(' ') + Text(method)
                 + (in ? QString() : QStringLiteral(" (no parameters)")));
    // Outcomes are used up one per call, oldest first. Once none is left, the call succeeds with
    // return value 0.
    Outcome outcome{S_OK, 0};
    if (!outcomes_.empty()) {
        outcome = outcomes_.front();
        outcomes_.erase(outcomes_.begin());
    }
    // A failed call gives back no result object: out is not written and the queued return value is
    // ignored.
    if (FAILED(outcome.result))
        return outcome.result;
    auto* result = new FakeWbemObject(log_);
    Variant code;
    // VT_I4 is the type CarrierOf gives for 32-bit integers, signed or not.
    code.get()->vt = VT_I4;
    code.get()->lVal = static_cast<LONG>(outcome.returnValue);
    result->SetProperty(QStringLiteral("ReturnValue"), code);
    // A null out yields WBEM_E_INVALID_PARAMETER, although the call is already logged and its
    // outcome used up.
    return Hand<IWbemClassObject>(result, out);
}

// The rest of the interface fails with E_NOTIMPL and is not logged; code under test has to keep to
// GetObject and ExecMethod.
HRESULT RecordingWbemServices::OpenNamespace(const BSTR, LONG, IWbemContext*, IWbemServices**,
                                             IWbemCallResult**)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::CancelAsyncCall(IWbemObjectSink*)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::QueryObjectSink(LONG, IWbemObjectSink**)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::GetObjectAsync(const BSTR, LONG, IWbemContext*, IWbemObjectSink*)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::PutClass(IWbemClassObject*, LONG, IWbemContext*, IWbemCallResult**)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::PutClassAsync(IWbemClassObject*, LONG, IWbemContext*,
                                             IWbemObjectSink*)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::DeleteClass(const BSTR, LONG, IWbemContext*, IWbemCallResult**)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::DeleteClassAsync(const BSTR, LONG, IWbemContext*, IWbemObjectSink*)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::CreateClassEnum(const BSTR, LONG, IWbemContext*,
                                               IEnumWbemClassObject**)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::CreateClassEnumAsync(const BSTR, LONG, IWbemContext*,
                                                    IWbemObjectSink*)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::PutInstance(IWbemClassObject*, LONG, IWbemContext*,
                                           IWbemCallResult**)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::PutInstanceAsync(IWbemClassObject*, LONG, IWbemContext*,
                                                IWbemObjectSink*)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::DeleteInstance(const BSTR, LONG, IWbemContext*, IWbemCallResult**)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::DeleteInstanceAsync(const BSTR, LONG, IWbemContext*,
                                                   IWbemObjectSink*)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::CreateInstanceEnum(const BSTR, LONG, IWbemContext*,
                                                  IEnumWbemClassObject**)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::CreateInstanceEnumAsync(const BSTR, LONG, IWbemContext*,
                                                       IWbemObjectSink*)
{
    return E_NOTIMPL;
}
// Queries fail, so adapters cannot be looked up through this object.
HRESULT RecordingWbemServices::ExecQuery(const BSTR, const BSTR, LONG, IWbemContext*,
                                         IEnumWbemClassObject**)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::ExecQueryAsync(const BSTR, const BSTR, LONG, IWbemContext*,
                                              IWbemObjectSink*)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::ExecNotificationQuery(const BSTR, const BSTR, LONG, IWbemContext*,
                                                     IEnumWbemClassObject**)
{
    return E_NOTIMPL;
}
HRESULT RecordingWbemServices::ExecNotificationQueryAsync(const BSTR, const BSTR, LONG,
                                                          IWbemContext*, IWbemObjectSink*)
{
    return E_NOTIMPL;
}
// Methods run through the synchronous ExecMethod alone; queued outcomes are not touched here.
HRESULT RecordingWbemServices::ExecMethodAsync(const BSTR, const BSTR, LONG, IWbemContext*,
                                               IWbemClassObject*, IWbemObjectSink*)
{
    return E_NOTIMPL;
}

} // namespace quillon::test
