// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SteamLibraries.h"

#include "model/WindowsPaths.h"

#include <QList>

namespace {
// The tokens of Steam's KeyValues text: quoted strings (with backslash escapes), bare
// words, and the braces of blocks, which are kept as tokens of their own ("{", "}").
struct Token {
    QString text;
    bool brace = false;
};

QList<Token> Tokens(const QString& text)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
            while (i < n && text[i] != u'\n')
                ++i;
        } else if (c == u'{' || c == u'}') {
            tokens.append({QString(c), true});
            ++i;
        } else if (c == u'"') {
            QString s;
            for (++i; i < n && text[i] != u'"'; ++i) {
                if (text[i] == u'\\' && i + 1 < n && (text[i + 1] == u'\\' || text[i + 1] == u'"'))
                    ++i;
                s.append(text[i]);
            }
            if (i == n)
                break; // cut off: no string
            ++i;       // the closing quote
            tokens.append({s, false});
        } else {
            QString s;
            while (i < n && !text[i].isSpace() && text[i] != u'"' && text[i] != u'{' &&
                   text[i] != u'}')
                s.append(text[i++]);
            tokens.append({s, false});
        }
    }
    return tokens;
}

bool IsNumber(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (!c.isDigit())
            return false;
    }
    return true;
}
} // namespace

QStringList SteamLibraryFolders(const QByteArray& vdf)
{
    const QList<Token> tokens = Tokens(QString::fromUtf8(vdf));
    QStringList libraries;
    // A key is followed by its value or by the brace of its block.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].brace || i + 1 >= tokens.size() || tokens[i + 1].brace)
            continue;
        const QString& key = tokens[i].text;
        const QString& value = tokens[++i].text;
        // Today each library is a numbered block with a "path"; older files gave the
        // path as the numbered key's value.
        if ((key.compare(QLatin1StringView("path"), Qt::CaseInsensitive) == 0 || IsNumber(key)) &&
            (value.startsWith(u'/') || IsWindowsPath(value)) && !libraries.contains(value))
            libraries.append(value);
    }
    return libraries;
}
