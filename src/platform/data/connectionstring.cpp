/*
 * Turns the connection string from the configuration into a provider and a data source, and
 * replaces placeholders in text. parse splits the string into key=value parts, keeps only the two
 * keys it knows, then refuses a string with no provider, an unsupported provider or no file, in
 * that order; forFile builds the same result directly from a path.
 */
#include "connectionstring.h"

#include "errors.h"

#include <QStringList>

namespace {

QString unquoted(const QString &value)
{
    // At least two characters are needed, so a lone quote is kept as it stands instead of matching
    // itself as both ends.
    if (value.size() >= 2) {
        const QChar first = value.front();
        // Only a matching pair is removed: 'C:\base.db' becomes C:\base.db, while "abc' stays as
        // written.
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

ConnectionString ConnectionString::parse(const QString &text)
{
    ConnectionString result;
    // Kept apart from the provider's text, so "Provider=;" is reported as an unknown empty
    // provider rather than as a missing one.
    bool hasProvider = false;
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        // Split at the first '=' only, so a value may itself contain '='.
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed();
        const QString value = unquoted(part.mid(eq + 1).trimmed());
        // Keys match in any letter case, and a key given twice keeps its last value.
        if (key.compare(u"Provider", Qt::CaseInsensitive) == 0) {
            result.provider = value;
            hasProvider = true;
        } else if (key.compare(u"Data Source", Qt::CaseInsensitive) == 0) {
            result.dataSource = value;
        }
    }
    if (!hasProvider)
        throw DbError(QStringLiteral(
            "Строка подключения к базе данных не задана или не распознана: «%1». "
            "Укажите в dovra.ini, раздел [DB], ключ connstr, например "
            "Provider=SQLite;Data Source=$(FILENAME);").arg(text));
    if (!isSupportedProvider(result.provider))
        throw DbError(QStringLiteral(
            "Неизвестный поставщик данных «%1» в строке подключения. "
            "Поддерживается только Provider=SQLite.").arg(result.provider));
    if (result.dataSource.isEmpty())
        throw DbError(QStringLiteral(
            "В строке подключения к базе данных не указан файл (Data Source)."));
    return result;
}

ConnectionString ConnectionString::forFile(const QString &path)
{
    return {QStringLiteral("SQLite"), path};
}

bool ConnectionString::isSupportedProvider(const QString &provider)
{
    return provider.compare(u"SQLite", Qt::CaseInsensitive) == 0
           || provider.compare(u"SQLite3", Qt::CaseInsensitive) == 0;
}

QString substitutePlaceholder(const QString &text, const QString &placeholder, const QString &value)
{
    // An empty placeholder stands nowhere (and would be found again and again at the same place).
    if (placeholder.isEmpty())
        return text;
    QString result = text;
    qsizetype from = 0;
    while ((from = result.indexOf(placeholder, from, Qt::CaseInsensitive)) >= 0) {
        result.replace(from, placeholder.size(), value);
        // The search goes on past the inserted value, so a value that holds the placeholder itself
        // is not replaced again, and the loop ends.
        from += value.size();
    }
    return result;
}
