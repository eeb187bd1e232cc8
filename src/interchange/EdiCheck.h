#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Checks a REG1TEST (EDI) file before it goes to a contest robot and lists every fault at once.
// "error": what our import refuses or a robot rejects; "warning": what looks wrong.
namespace EdiCheck {

enum class Severity { Error, Warning };

struct Finding {
    int line = 0; // from 1; one past the last line for what is missing at the end
    Severity severity = Severity::Error;
    QString text;
};

// Findings in line order.
std::vector<Finding> Check(const QByteArray& bytes, const QString& fileName);

QString SeverityText(Severity s); // "error", "warning"
// "LINE<TAB>SEVERITY<TAB>TEXT"
QString FindingLine(const Finding& f);
// "errors=N warnings=M"
QString SummaryLine(const std::vector<Finding>& findings);
int ErrorCount(const std::vector<Finding>& findings);

// The header key a misspelt one stands for ("Radr1=" -> "RAdr1="); empty when none is close.
QString SuggestedKey(const QString& key);

} // namespace EdiCheck
