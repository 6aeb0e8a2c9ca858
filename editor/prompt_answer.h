#pragma once
// Reading the answers typed into the editor's input boxes. A number prompt takes only what a
// person means as a number: decimal digits, blanks around them ignored, within the prompt's
// range. Anything else ("abc", "1e3", "12.5", "-4" for a count) is refused rather than turned
// into some number the person never typed.

#include <QString>

#include <optional>

// The whole number text holds when it lies in [min, max]; nothing otherwise. A minus sign is
// accepted only when min is negative.
inline std::optional<int> wholeNumberIn(const QString& text, int min, int max)
{
    const QString trimmed = text.trimmed();
    const qsizetype start = (min < 0 && trimmed.startsWith('-')) ? 1 : 0;
    if (trimmed.size() == start)
        return std::nullopt;
    for (qsizetype i = start; i < trimmed.size(); ++i)
        if (trimmed[i] < '0' || trimmed[i] > '9')
            return std::nullopt;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < min || value > max)
        return std::nullopt;
    return int(value);
}

// The answer of an input box as an integer; fallback when it is not one.
inline int integerOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}
