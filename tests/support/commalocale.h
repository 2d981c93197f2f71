#pragma once
#include <QByteArray>
#include <QLocale>
#include <clocale>

// Puts the process under a decimal-comma desktop locale (German) for the
// life of the object: the C library's (printf, strtod) and Qt's default.
// active() is false when the machine has no such locale installed
// (scripts/install-deps.sh generates de_DE.UTF-8).
class CommaLocale
{
public:
    CommaLocale()
    {
        const char *now = std::setlocale(LC_ALL, nullptr);
        m_previousC = now ? QByteArray(now) : QByteArray("C");
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_ALL, name)) {
                m_active = true;
                break;
            }
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, m_previousC.constData());
        QLocale::setDefault(m_previousQt);
    }
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    bool active() const { return m_active; }

private:
    QByteArray m_previousC;
    QLocale m_previousQt;
    bool m_active = false;
};
