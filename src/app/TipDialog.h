// Tip of the Day: one short text at a time out of a list, with a "Show at startup" box.
#pragma once

#include <QDialog>

#include <cstdint>

struct AppSettings;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

struct TipSetup {
    const char* caption;
    const char* heading;
    // At least one tip, ended by an empty text.
    const char* const* tips;
    // In: the state the box opens with. Out: its state when the window closed.
    std::uint8_t showAtStartup;
};

class TFTip : public QDialog {
    Q_OBJECT
public:
    explicit TFTip(QWidget* owner = nullptr);

    // Fills the window from the setup and shows the first tip.
    void Prepare(const TipSetup& setup, int helpContext);
    // Shows the tip at tipIndex and enables the stepping buttons that can move.
    void ShowTip();

    QFrame* picContainer;
    QLabel* Image1;
    QLabel* LBTitle;
    QFrame* Shape2;
    QTextEdit* REText;
    QCheckBox* CBStartup;
    QPushButton* BitBtnPrevious;
    QPushButton* BitBtnNext;
    QPushButton* BitBtnClose;

    const char* const* tips = nullptr;
    std::int32_t tipCount = 0;
    std::int32_t tipIndex = 0;

public slots:
    void BitBtnNextClick();
    void BitBtnPreviousClick();
    void BitBtnCloseClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StepBy(int delta);
};

// Runs the window on the setup and stores the box's state back into setup->showAtStartup,
// however the window was closed. Without an owner the window centres on the active window.
void ShowTips(TipSetup* setup, int helpContext, QWidget* owner = nullptr);

// The Help menu's Tip of the Day: the program's tips, the box opening as settings->showTips,
// and the user's choice stored back into it (it reaches the file at the next save).
void TipOfTheDayCommand(AppSettings* settings, QWidget* owner = nullptr);
