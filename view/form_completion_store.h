#ifndef ORVEL_VIEW_FORM_COMPLETION_STORE_H
#define ORVEL_VIEW_FORM_COMPLETION_STORE_H

// The two small lists a view keeps for the forms it shows: the values typed into text fields,
// offered again per field name (newest first), and the hosts for which the user chose never to
// store passwords. Both live in one file of the user's data folder, opened on first use.
//
// The file holds what people typed, in the clear, so it is kept readable by its owner only, and
// the view's callers hand in nothing from password, hidden or autocomplete="off" fields.

#include <QString>
#include <QStringList>

#include <memory>

class ZConfig;

class FormCompletionStore {
public:
    // The store in "orvel/formcompletions" under the user's generic data folder.
    FormCompletionStore();
    // The store in a file of one's choosing.
    explicit FormCompletionStore(const QString& path);
    // Writes completions added since the last save.
    ~FormCompletionStore();
    FormCompletionStore(const FormCompletionStore&) = delete;
    FormCompletionStore& operator=(const FormCompletionStore&) = delete;

    static QString defaultPath();
    QString path() const { return m_path; }

    // Whether a value may be remembered at all: not empty and not only digits, blanks and "-",
    // which card, account and telephone numbers are made of.
    static bool isRememberable(const QString& value);

    QStringList items(const QString& name) const;
    // Puts a new value in front of the field's list (a known value keeps its place) and keeps at
    // most maxItems. The file is saved later, with the next explicit save or when the store goes.
    void addItem(const QString& name, const QString& value, int maxItems);
    // Empties the field's list and saves.
    void clearHistory(const QString& name);

    // Hosts are kept lower-cased and once each; older files may hold other spellings and
    // repeats, which compare and go away as one.
    void addNonPasswordStorableSite(const QString& host);
    void delNonPasswordStorableSite(const QString& host);
    bool nonPasswordStorableSite(const QString& host) const;

private:
    ZConfig& config() const;
    QStringList sites() const;
    void writeSites(const QStringList& sites);
    // Makes sure the file exists with owner-only permissions before anything is written to it;
    // the writer keeps the permissions of the file it replaces.
    void protectFile() const;
    void save();

    QString m_path;
    mutable std::unique_ptr<ZConfig> m_config;
};

#endif
