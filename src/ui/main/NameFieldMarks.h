#pragma once

#include <QString>

class QLineEdit;

namespace quillon {

// The profile's names as the activation and the apply helper judge them, so that a name the
// window leaves unmarked is one they take.
enum class NameField { ComputerName, Workgroup, DnsDomain };

// Why the system would refuse the name, in the user's language; "" when it takes it. An empty
// field sets nothing and has no problem.
QString NameProblem(NameField field, const QString& text);

// Marks the edit with a red border and the problem as its tool tip, or gives it back its own
// tip when there is no problem.
void MarkNameField(QLineEdit& edit, const QString& problem, const QString& ownTip);

} // namespace quillon
