#pragma once

#include "project_file.h"
#include "project_model.h"
#include "project_page_services.h"
#include "project_section_dialog_controller.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

#include <chrono>
#include <memory>
#include <optional>

namespace vesk {

class CancelToken;

// The project settings dialog: a working copy of the project's name, description, system
// prompt, colour, icon and sections beside the last stored values, the tabs, and the AI tab's
// knowledge files (list, upload, delete, and a poll while the server still works on a file).
//
// Save sends the whole working copy in one update and waits for it: the success toast comes
// only after the server agreed; a refusal shows its message and keeps every edit unsaved. An
// emptied description or system prompt is saved as empty. Lives as long as the dialog; after
// every wait it acts only while the dialog is still open.
class ProjectSettingsDialogController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProjectScreens")
    Q_PROPERTY(QString tab READ tab NOTIFY changed)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(QString systemPrompt READ systemPrompt WRITE setSystemPrompt NOTIFY changed)
    // A color, or undefined for none.
    Q_PROPERTY(QVariant color READ colorVariant WRITE setColorVariant NOTIFY changed)
    // The icon's key, or undefined for none.
    Q_PROPERTY(QVariant icon READ iconVariant WRITE setIconVariant NOTIFY changed)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY changed)
    Q_PROPERTY(bool saving READ isSaving NOTIFY changed)
    // Maps: id, name, sizeText, status (0 ready, 1 failed, 2 processing).
    Q_PROPERTY(QVariantList fileRows READ fileRows NOTIFY changed)
    Q_PROPERTY(bool loadingFiles READ isLoadingFiles NOTIFY changed)
    Q_PROPERTY(QString loadErrorText READ loadErrorText NOTIFY changed)
    Q_PROPERTY(bool uploading READ isUploading NOTIFY changed)
    // A number 0..1, or undefined while the total is unknown.
    Q_PROPERTY(QVariant progress READ progressVariant NOTIFY changed)
    Q_PROPERTY(double bytesSent READ bytesSentValue NOTIFY changed)
    Q_PROPERTY(double bytesTotal READ bytesTotalValue NOTIFY changed)
    Q_PROPERTY(QString uploadingFileName READ uploadingFileName NOTIFY changed)
    // The file of a failed or cancelled upload, kept for a retry; empty without one.
    Q_PROPERTY(QString pendingFileName READ pendingFileName NOTIFY changed)
    Q_PROPERTY(QString uploadErrorText READ uploadErrorText NOTIFY changed)
    Q_PROPERTY(QString deletingFileId READ deletingFileText NOTIFY changed)
    Q_PROPERTY(bool offline READ isOffline NOTIFY changed)
    // The extensions the file picker offers.
    Q_PROPERTY(QStringList uploadExtensions READ uploadExtensions CONSTANT)
    // Maps: id, name, description, workflowCount; the working list in order.
    Q_PROPERTY(QVariantList sectionRows READ sectionRows NOTIFY changed)
    // Maps: id, sectionId, sectionName, name, description; section by section.
    Q_PROPERTY(QVariantList workflowRows READ workflowRows NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kPollInterval{10000};
    static constexpr int kMaxPolls = 30;
    // What the file picker offers.
    static const QStringList &uploadExtensions();

    ProjectSettingsDialogController(ProjectPageServices services, ProjectModel project,
                                    bool canEdit, QObject *parent = nullptr);
    ~ProjectSettingsDialogController() override;

    const ProjectModel &project() const { return project_; }
    bool canEdit() const { return canEdit_; }
    // A host may learn the edit right later (the members arrive after the dialog opened).
    void setCanEdit(bool canEdit);

    // The working copy.
    QString name() const { return name_; }
    QString description() const { return description_; }
    QString systemPrompt() const { return systemPrompt_; }
    std::optional<QColor> color() const { return color_; }
    std::optional<QString> icon() const { return icon_; }
    const QList<ProjectSection> &sections() const { return sections_; }
    void setName(const QString &text);
    void setDescription(const QString &text);
    void setSystemPrompt(const QString &text);
    // Ignored without the edit right.
    void setColor(const std::optional<QColor> &color);
    void setIcon(const std::optional<QString> &icon);

    QString tab() const { return tab_; }
    // "general", "ai", "sections" and "workflows"; another key only says it is coming. Opening
    // "ai" arms the knowledge-file poll, leaving it cancels the poll.
    void selectTab(const QString &key);
    // The advanced-features row: it only says it is coming.
    void tapAdvancedFeatures();

    bool hasUnsavedChanges() const;
    bool isSaving() const { return saving_; }
    QCoro::Task<> saveChanges();
    void discardChanges();

    // Knowledge files.
    const QList<ProjectFile> &files() const { return files_; }
    bool isLoadingFiles() const { return loadingFiles_; }
    std::optional<QString> loadError() const { return loadError_; }
    bool isUploading() const { return uploading_; }
    std::optional<double> uploadProgress() const { return uploadProgress_; }
    qint64 bytesSent() const { return bytesSent_; }
    qint64 bytesTotal() const { return bytesTotal_; }
    std::optional<QString> pendingFile() const { return pendingFile_; }
    std::optional<QString> uploadError() const { return uploadError_; }
    QString uploadingFileName() const { return uploadingFileName_; }
    std::optional<QString> deletingFileId() const { return deletingFileId_; }
    int pollCount() const { return pollCount_; }
    bool isPollArmed() const { return pollTimer_.isActive(); }

    // What the views read.
    QVariant colorVariant() const;
    void setColorVariant(const QVariant &color);
    QVariant iconVariant() const;
    void setIconVariant(const QVariant &icon);
    QVariantList fileRows() const;
    double bytesSentValue() const { return double(bytesSent_); }
    double bytesTotalValue() const { return double(bytesTotal_); }
    QString loadErrorText() const { return loadError_.value_or(QString()); }
    QVariant progressVariant() const;
    QString pendingFileName() const;
    QString uploadErrorText() const { return uploadError_.value_or(QString()); }
    QString deletingFileText() const { return deletingFileId_.value_or(QString()); }
    bool isOffline() const;

    // The views' actions.
    Q_INVOKABLE void chooseTab(const QString &key) { selectTab(key); }
    Q_INVOKABLE void tapAdvanced() { tapAdvancedFeatures(); }
    Q_INVOKABLE void save() { saveChanges(); }
    Q_INVOKABLE void discard() { discardChanges(); }
    Q_INVOKABLE void refresh() { refreshFiles(); }
    Q_INVOKABLE void reload() { loadFiles(); }
    // A picked file's address (a local file); an empty one is a cancelled pick.
    Q_INVOKABLE void upload(const QUrl &file);
    Q_INVOKABLE void retryUpload() { uploadFile(std::nullopt, true); }
    Q_INVOKABLE void stopUpload() { cancelUpload(); }
    Q_INVOKABLE void removeFile(const QString &fileId);
    Q_INVOKABLE void closeDialog() { close(); }

    // Sections and workflows. The dialogs are owned by `owner`; what they hand back enters the
    // working list only while this dialog is open. Without the edit right, or for an id that is
    // not in the working list, there is no dialog (null). A new workflow's dialog offers the
    // working list's sections and preselects the first.
    Q_INVOKABLE vesk::ProjectSectionDialogController *newSectionDialog(const QString &sectionId,
                                                                       QObject *owner);
    Q_INVOKABLE vesk::ProjectWorkflowDialogController *newWorkflowDialog(const QString &workflowId,
                                                                         QObject *owner);
    // Removes the section with its workflows.
    Q_INVOKABLE void deleteSection(const QString &sectionId);
    Q_INVOKABLE void deleteWorkflow(const QString &workflowId);
    QVariantList sectionRows() const;
    QVariantList workflowRows() const;

    // Skipped while a load runs. A failure keeps the list and shows its text.
    QCoro::Task<> loadFiles();
    // The refresh button: the poll count starts again.
    QCoro::Task<> refreshFiles();
    // `path` is the file the user picked (none: the picker was cancelled, nothing changes);
    // with `retry` the file of the last failed or cancelled upload is sent again.
    QCoro::Task<> uploadFile(std::optional<QString> path, bool retry = false);
    void cancelUpload();
    // After the user confirmed.
    QCoro::Task<> deleteFile(ProjectFile file);

    // Arms the one poll (10 s) while the AI tab is open, fewer than 30 polls were made, the
    // application is online and some file is still being worked on; cancels it otherwise.
    void scheduleFilesRefresh();
    // Tests shorten the wait.
    void setPollInterval(std::chrono::milliseconds interval) { pollInterval_ = interval; }

    // The dialog closed: nothing that arrives later changes anything.
    void close();
    bool isOpen() const { return open_; }

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    void resetBaseline(const ProjectModel &project);
    // Static: it is asked after awaits, when the dialog may be gone, so it must not be called
    // on the dialog itself.
    static bool isShown(const ProjectSettingsDialogController *guard)
    {
        return guard && guard->open_;
    }
    void replaceSections(QList<ProjectSection> sections);
    void onPollTimer();

    ProjectPageServices services_;
    ProjectModel project_;
    bool canEdit_ = false;
    bool open_ = true;

    QString tab_ = QStringLiteral("general");
    QString name_;
    QString description_;
    QString systemPrompt_;
    std::optional<QColor> color_;
    std::optional<QString> icon_;
    QList<ProjectSection> sections_;
    bool saving_ = false;

    QString baseName_;
    QString baseDescription_;
    QString baseSystemPrompt_;
    std::optional<QColor> baseColor_;
    std::optional<QString> baseIcon_;
    QList<ProjectSection> baseSections_;

    QList<ProjectFile> files_;
    bool loadingFiles_ = false;
    std::optional<QString> loadError_;
    bool uploading_ = false;
    std::optional<double> uploadProgress_;
    qint64 bytesSent_ = 0;
    qint64 bytesTotal_ = 0;
    std::optional<QString> pendingFile_;
    std::optional<QString> uploadError_;
    QString uploadingFileName_;
    std::shared_ptr<CancelToken> cancelToken_;
    std::optional<QString> deletingFileId_;
    int pollCount_ = 0;
    QTimer pollTimer_;
    std::chrono::milliseconds pollInterval_ = kPollInterval;
};

// Two section lists hold the same sections and workflows, field by field and in order.
bool sameProjectSections(const QList<ProjectSection> &a, const QList<ProjectSection> &b);

} // namespace vesk
