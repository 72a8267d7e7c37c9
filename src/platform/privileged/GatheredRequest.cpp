#include "platform/privileged/GatheredRequest.h"

#include "platform/MachineIdentity.h"
#include "platform/PlatformError.h"

#include <algorithm>
#include <utility>

namespace quillon {

namespace {

// The order of the activation's rows.
constexpr AdapterGroup kOrder[] = {AdapterGroup::Addresses,    AdapterGroup::Gateways,
                                   AdapterGroup::Ipv6,         AdapterGroup::DnsServers,
                                   AdapterGroup::ComputerName, AdapterGroup::Workgroup,
                                   AdapterGroup::DnsDomain,    AdapterGroup::WinsServers};

constexpr ResultCode kFailedWithoutCode =
    static_cast<ResultCode>(MachineIdentity::kFailedWithoutCode);

// A group's code: its first step that did not succeed, a refused value before the steps that
// were only not applied for it.
ResultCode FirstFailure(const std::vector<ResultCode>& codes)
{
    ResultCode first = rc::Done;
    for (const ResultCode code : codes) {
        if (code != rc::Done && code != rc::NotApplied)
            return code;
        if (code == rc::NotApplied)
            first = code;
    }
    return first;
}

// Each group once, in the order of the rows; one the order does not know yet comes last rather
// than never.
std::vector<AdapterGroup> InRowOrder(const std::vector<AdapterGroup>& gathered)
{
    const auto place = [](AdapterGroup group) {
        return std::find(std::begin(kOrder), std::end(kOrder), group) - std::begin(kOrder);
    };
    std::vector<AdapterGroup> groups;
    for (const AdapterGroup group : gathered)
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    std::stable_sort(groups.begin(), groups.end(),
                     [&](AdapterGroup a, AdapterGroup b) { return place(a) < place(b); });
    return groups;
}

} // namespace

GatheredRequest::GatheredRequest(std::shared_ptr<const ApplyChannel> channel,
                                 const MachineIdentity& identity)
    : channel_(std::move(channel)), identity_(identity)
{
}

void GatheredRequest::Begin(const QString& adapter)
{
    Drop();
    adapter_ = adapter;
}

ResultCode GatheredRequest::Add(AdapterGroup group, ApplyStep step)
{
    steps_.push_back(std::move(step));
    groups_.push_back(group);
    return rc::Gathered;
}

void GatheredRequest::Drop()
{
    adapter_.reset();
    steps_.clear();
    groups_.clear();
}

std::vector<GroupResult> GatheredRequest::Commit()
{
    const ApplyRequest request{adapter_.value_or(QString()), std::exchange(steps_, {})};
    const std::vector<AdapterGroup> groups = std::exchange(groups_, {});
    adapter_.reset();
    if (request.steps.empty())
        return {};
    const std::vector<ResultCode> codes = channel_->Run(request);
    if (codes.size() != request.steps.size())
        throw PlatformError("the apply service did not answer every step");
    std::vector<GroupResult> results;
    for (const AdapterGroup group : InRowOrder(groups)) {
        std::vector<ResultCode> ofGroup;
        std::vector<ApplyOperation> operations;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (groups[i] != group)
                continue;
            ofGroup.push_back(codes[i]);
            operations.push_back(request.steps[i].operation);
        }
        if (!ofGroup.empty())
            results.push_back(ResultOf(group, ofGroup, operations));
    }
    return results;
}

GroupResult GatheredRequest::ResultOf(AdapterGroup group, const std::vector<ResultCode>& codes,
                                      const std::vector<ApplyOperation>& operations) const
{
    const ResultCode code = FirstFailure(codes);
    switch (group) {
    case AdapterGroup::ComputerName:
    case AdapterGroup::Workgroup: {
        // As the rename and the join answer one by one: the system's words for its number.
        const ResultCode shown = group == AdapterGroup::ComputerName && code == rc::UnknownFailure
            ? kFailedWithoutCode
            : code;
        return {group, shown,
                code == rc::NotApplied ? QString()
                                       : identity_.ErrorText(static_cast<std::int32_t>(shown))};
    }
    case AdapterGroup::WinsServers: {
        // The whole name-server list could not be stored, as its write says one by one.
        const auto list =
            std::find(operations.begin(), operations.end(), ApplyOperation::WriteNameServerList);
        if (code == rc::ConfigStoreError && list != operations.end()
            && codes[static_cast<std::size_t>(list - operations.begin())] == code)
            return {group, kFailedWithoutCode, QStringLiteral("REG_MULTI_SZ Write Error (2)")};
        return {group, code};
    }
    default:
        return {group, code};
    }
}

} // namespace quillon
