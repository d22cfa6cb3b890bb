// Append throughput of the output window: a number of lines (1,000,000 unless given as the
// first argument) in chunks of 1, 100 and 10,000 lines, with the line limit on (the window's
// default of 100,000 lines) and off, through appendText (which drops what comes after the
// limit's notice) and through appendMessage with the plain formatter (which pushes the oldest
// lines out), beside a bare QPlainTextEdit::appendPlainText of the same chunks (with a block
// limit of 100,000 or none). The views are shown, as in
// the running program. A last table writes one line per message with a turn of the event loop
// after each (the view paints between messages, as when a tool prints slowly); appendText is
// the path of General Messages. Run with QT_QPA_PLATFORM=offscreen on a machine without display.

#include <core/context.h>
#include <core/outputwindow.h>
#include <utils/outputformatter.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Core;

namespace {

const int defaultLimit = 100000;

enum class Writer { Bare, AppendText, AppendMessage };

const char *nameOf(Writer writer)
{
    switch (writer) {
    case Writer::Bare:
        return "QPlainTextEdit::appendPlainText";
    case Writer::AppendText:
        return "OutputWindow::appendText";
    case Writer::AppendMessage:
        return "OutputWindow::appendMessage";
    }
    return "";
}

// The chunk of n lines; every line ends in a newline, as a tool's output does. The bare view
// adds the line break itself, so it gets the chunk without the last newline.
QString chunkOf(int lines, bool trailingNewline)
{
    QString chunk;
    chunk.reserve(lines * 40);
    for (int i = 0; i < lines; ++i) {
        chunk += QLatin1String("compiling src/plugins/core/file") + QString::number(i % 1000)
            + QLatin1String(".cpp");
        if (i + 1 < lines || trailingNewline)
            chunk += QLatin1Char('\n');
    }
    return chunk;
}

double run(Writer writer, int totalLines, int chunkLines, bool limit, int *blocks, bool turns = false)
{
    const int chunks = totalLines / chunkLines;
    QElapsedTimer timer;
    if (writer == Writer::Bare) {
        QPlainTextEdit edit;
        edit.setReadOnly(true);
        edit.setUndoRedoEnabled(false);
        edit.setMaximumBlockCount(limit ? defaultLimit : 0);
        edit.resize(800, 400);
        edit.show();
        const QString chunk = chunkOf(chunkLines, false);
        timer.start();
        for (int i = 0; i < chunks; ++i) {
            edit.appendPlainText(chunk);
            if (turns)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        const double seconds = timer.nsecsElapsed() / 1e9;
        *blocks = edit.document()->blockCount();
        return seconds;
    }

    // With the limit on, the window keeps its default: at most 100,000 lines.
    OutputWindow window(Context("Bench.Output"));
    window.setReadOnly(true);
    if (!limit)
        window.setMaxLineCount(0);
    Utils::OutputFormatter formatter;
    window.setFormatter(&formatter);
    window.resize(800, 400);
    window.show();
    const QString chunk = chunkOf(chunkLines, true);
    timer.start();
    for (int i = 0; i < chunks; ++i) {
        if (writer == Writer::AppendText)
            window.appendText(chunk);
        else
            window.appendMessage(chunk, Utils::StdOutFormat);
        if (turns)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const double seconds = timer.nsecsElapsed() / 1e9;
    *blocks = window.document()->blockCount();
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int totalLines = args.size() > 1 ? args.at(1).toInt() : 1000000;

    QTextStream out(stdout);
    out << "lines: " << totalLines << "\n";
    out << qSetFieldWidth(34) << Qt::left << "writer" << qSetFieldWidth(8) << Qt::right
        << "chunk" << "limit" << qSetFieldWidth(10) << "seconds" << qSetFieldWidth(12)
        << "lines/s" << qSetFieldWidth(9) << "blocks" << qSetFieldWidth(10) << "vs bare"
        << qSetFieldWidth(0) << "\n";
    out.flush();

    for (int chunkLines : { 1, 100, 10000 }) {
        for (bool limit : { true, false }) {
            double bareSeconds = 0;
            for (Writer writer : { Writer::Bare, Writer::AppendText, Writer::AppendMessage }) {
                int blocks = 0;
                const double seconds = run(writer, totalLines, chunkLines, limit, &blocks);
                if (writer == Writer::Bare)
                    bareSeconds = seconds;
                out << qSetFieldWidth(34) << Qt::left << nameOf(writer) << qSetFieldWidth(8)
                    << Qt::right << chunkLines << (limit ? "on" : "off") << qSetFieldWidth(10)
                    << QString::number(seconds, 'f', 3) << qSetFieldWidth(12)
                    << QString::number(qint64(totalLines / seconds)) << qSetFieldWidth(9)
                    << blocks << qSetFieldWidth(10)
                    << QString::number(seconds / bareSeconds, 'f', 2) << qSetFieldWidth(0)
                    << "\n";
                out.flush();
            }
        }
    }

    // Per message the paint between lines dominates and the machine's load shifts it, so the
    // writers take turns over several rounds and each prints its median.
    const int turnLines = std::max(1, totalLines / 50);
    const int rounds = 5;
    out << "\none line per message, an event-loop turn after each: " << turnLines
        << " lines, median of " << rounds << " alternating rounds\n";
    for (bool limit : { true, false }) {
        const Writer writers[] = { Writer::Bare, Writer::AppendText, Writer::AppendMessage };
        std::vector<double> times[3];
        int blocks[3] = { 0, 0, 0 };
        for (int round = 0; round < rounds; ++round) {
            for (int w = 0; w < 3; ++w) {
                // Rotate who goes first, so that no writer always runs on a warmer machine.
                const int k = (w + round) % 3;
                times[k].push_back(run(writers[k], turnLines, 1, limit, &blocks[k], true));
            }
        }
        double medians[3];
        for (int k = 0; k < 3; ++k) {
            std::sort(times[k].begin(), times[k].end());
            medians[k] = times[k].at(times[k].size() / 2);
        }
        for (int k = 0; k < 3; ++k) {
            out << qSetFieldWidth(34) << Qt::left << nameOf(writers[k]) << qSetFieldWidth(8)
                << Qt::right << 1 << (limit ? "on" : "off") << qSetFieldWidth(10)
                << QString::number(medians[k], 'f', 3) << qSetFieldWidth(12)
                << QString::number(qint64(turnLines / medians[k])) << qSetFieldWidth(9)
                << blocks[k] << qSetFieldWidth(10)
                << QString::number(medians[k] / medians[0], 'f', 2) << qSetFieldWidth(0) << "\n";
            out.flush();
        }
    }
    return 0;
}
