#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

class TOptions;
class TCodePage;

// The question display: "Translate [the part ]" in the normal font, the word
// in bold after it, and below, starting under the word, the transcription
// (normal) and the third-language word (bold), 16 pixels apart.
class TVerbiloStatic : public QWidget {
    Q_OBJECT
public:
    TVerbiloStatic(QWidget* parent, int id, TOptions* options);

    // The height the option flags call for; also fixes the widget's height.
    int ComputeHeight();
    // A new question: text in the table's bytes and its segment lengths.
    void SetText(const std::string& text, unsigned wordStart, unsigned wordLength, unsigned transcriptLength);
    // The code page of the table; bytes are shown as Latin-1 until one is set.
    void SetCodePage(const TCodePage* codePage) { CodePage = codePage; }

    const std::string& Text() const { return TextBytes; }
    // The question as one line, the way it is read out: the lead-in and the
    // word, then the transcription and the third-language word where shown.
    QString ShownText() const;

    TOptions* Options;
    std::uint32_t Length = 0;
    std::uint32_t WordStart = 0;
    std::uint32_t WordLength = 0;
    std::uint32_t TranscriptLength = 0;

    // The words before the word asked, as shown: in the interface's
    // language.
    QString LeadIn() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString Segment(std::uint32_t start, std::uint32_t length) const;

    std::string TextBytes;
    const TCodePage* CodePage = nullptr;
};
