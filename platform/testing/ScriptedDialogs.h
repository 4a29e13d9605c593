// A dialog seam for tests: records every box and file dialog, answers from a queue, and never
// blocks. Installed for a test's lifetime (it uninstalls itself), or handed to a windows object.
#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace varnel {

class TScriptedDialogs : public TDialogSeam {
  public:
    struct Shown {
        QString
            kind; // "MessageDlg", "MessageBox", "ShowMessage", "Open", "Save", "Directory", "Document", ...
        QString text;
        QString caption;
        unsigned flags = 0; // buttons or MB_ flags
        QString filter;     // a file dialog's filter text
    };

    TScriptedDialogs() { SetDialogs(this); }
    // A seam that is not installed: a windows object gets it through its environment.
    struct TNotInstalled {};
    explicit TScriptedDialogs(TNotInstalled) : installed_(false) {}
    ~TScriptedDialogs() override {
        if (installed_) SetDialogs(nullptr);
    }

    // Answers taken in order by MessageDlg/MessageBox (an mr.../ID... value) and by the file dialogs
    // (a path). With no answer queued: OK for a box that has OK, else No; an empty path.
    QList<int> answers;
    QStringList paths;
    // The filters the user chooses (Qt filter texts, as the dialog lists them), taken in order by
    // each file dialog that asks for the selected filter. With none queued the preselected filter
    // stays, or the first of the dialog's filters.
    QStringList filters;
    // The "Open as read-only" choices, taken in order by the open dialogs that offer it (none
    // queued: not ticked).
    QList<bool> readOnly;
    QList<Shown> shown;
    QStringList started;       // programs started, "program arg1 arg2"
    bool trayAvailable = true; // the answer of SystemTrayAvailable
    // Runs as each box or dialog comes up, before it answers: the test acts as the user would
    // meanwhile (frees disk space, say).
    std::function<void(const Shown&)> whenShown;

    // Texts of the boxes shown, in order.
    QStringList Texts() const;

    int MessageDlg(QWidget* parent, const QString& text, TMsgDlgType type, unsigned buttons) override;
    int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) override;
    void ShowMessage(QWidget* parent, const QString& text) override;
    QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter = nullptr) override;
    QString OpenFileNameReadOnly(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, bool& readOnlyChosen) override;
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter = nullptr) override;
    QString ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;
    bool OpenDocument(const QString& pathOrUrl) override;
    bool ShowInFileManager(const QString& path) override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
    bool SystemTrayAvailable() override { return trayAvailable; }

  private:
    bool installed_ = true;
    void Record(const Shown& s);
    QString NextPath();
    void ChooseFilter(const QString& filter, QString* selectedFilter);
};

} // namespace varnel
