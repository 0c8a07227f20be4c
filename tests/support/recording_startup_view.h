/*
 * Each call overwrites what the one before it left, so a test sees the last state shown, not the
 * sequence.
 */
#pragma once

// A main-form stand-in for headless start-up tests: records what the start-up shows.

#include <QStringList>

#include "core/startup/startup.h"

namespace kvtest {

class RecordingStartupView : public core::StartupView {
public:
    // The parameter hides the member of the same name, hence this->.
    void setMainCaption(const QString& caption) override { this->caption = caption; }
    void showActiveCompany(const QString& name, const QString& warningLine) override
    {
        companyName = name;
        companyWarning = warningLine;
    }
    void applyMenuPictures(const core::MenuPictures& p) override { pictures = p; }
    void setQuickBarShown(bool shown) override { quickBarShown = shown; }
    void showFooter(const QString& line) override { footer = line; }
    // Counted rather than flagged, so a second call shows.
    void maximise() override { ++maximised; }
    bool userLoggedIn() const override { return loggedIn; }

    QString caption;
    QString companyName;
    QString companyWarning;
    core::MenuPictures pictures;
    bool quickBarShown = false;
    QString footer;
    int maximised = 0;
    // An input: the test sets it before the start-up asks.
    bool loggedIn = false;
};

} // namespace kvtest
