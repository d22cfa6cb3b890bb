/*
 * Passes tool output along a chain of parsers, each owning the next. Lines, the working directory
 * and the fatal error query go down the chain, while signals travel back up to its head. An
 * override must call the base version if later parsers are to see the line.
 */
#include "ioutputparser.h"

namespace Buildora {

IOutputParser::IOutputParser()
{
    qRegisterMetaType<Buildora::Task>();
}

IOutputParser::~IOutputParser()
{
    delete m_parser;
}

void IOutputParser::appendOutputParser(IOutputParser *parser)
{
    if (!parser)
        return;
    if (m_parser) {
        m_parser->appendOutputParser(parser);
        return;
    }
    m_parser = parser;
    // A direct connection forwards at once, so text and tasks leave this parser in the order the
    // child emitted them.
    connect(parser, &IOutputParser::addOutput, this, &IOutputParser::addOutput,
        Qt::DirectConnection);
    connect(parser, &IOutputParser::addTask, this, &IOutputParser::addTask, Qt::DirectConnection);
}

void IOutputParser::stdOutput(const QString &line)
{
    if (m_parser)
        m_parser->stdOutput(line);
}

void IOutputParser::stdError(const QString &line)
{
    if (m_parser)
        m_parser->stdError(line);
}

bool IOutputParser::hasFatalErrors() const
{
    return m_parser && m_parser->hasFatalErrors();
}

void IOutputParser::setWorkingDirectory(const QString &directory)
{
    if (m_parser)
        m_parser->setWorkingDirectory(directory);
}

} // namespace Buildora
