#pragma once

#include "engine/ResultTable.h"

#include <QString>
#include <QStringList>

namespace quillon {

class ActivationProgress;
class AdapterConfig;
class AdapterConfigService;
class MachineIdentity;
class Printers;

// The machine-wide and extra groups of an activation, each reporting into its own result row.

// Refuses a name equal to the current workgroup (any letter case) with a message.
void ApplyComputerName(ActivationProgress& progress, MachineIdentity& identity,
                       const QString& name);
void ApplyWorkgroup(ActivationProgress& progress, MachineIdentity& identity, const QString& name);
// Sent also when empty: that clears the adapter's domain.
void ApplyDNSDomain(ActivationProgress& progress, AdapterConfig& adapter, const QString& domain);
// Primary and secondary go to the adapter; a longer list is also written whole to the
// name-server list, whose failure (PlatformError) escapes.
void ApplyWINSServers(ActivationProgress& progress, AdapterConfig& adapter,
                      AdapterConfigService& service, const QString& settingId, QStringList servers);
void ApplyDefaultPrinter(ActivationProgress& progress, Printers& printers, const QString& name);

// Makes every installed printer of exactly this name (with case) the default: 0 when one was
// made the default, 66 when none has the name, -3 when the printing system refused.
StepCode SetDefaultPrinter(Printers& printers, const QString& name);

} // namespace quillon
