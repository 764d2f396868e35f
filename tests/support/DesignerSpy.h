// Stands in for the report designer while it lives: each project the program opens in it is recorded
// (title, kind, path and the fields defined for it), nothing shows, and the designer answers as closed.
// Header only: the tests that use it link the printing library.
#pragma once

#include "ReportEngine.h"
#include "ScopedHook.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

class DesignerSpy
{
public:
    struct Opened
    {
        QString title;
        ProjectType type;
        QString path;
        QStringList fields; // the names the engine held
    };

    DesignerSpy()
        : m_hook(&ReportEngine::setDesigner, [this](QWidget*, const QString& title, ProjectType type,
                                                    const QString& path, const ReportEngine& engine) {
              m_opened.push_back({title, type, path, engine.fieldNames()});
              return 0;
          })
    {
    }

    const QList<Opened>& opened() const { return m_opened; }
    bool isEmpty() const { return m_opened.isEmpty(); }
    // The file names of the projects opened, in order.
    QStringList files() const
    {
        QStringList names;
        for (const Opened& o : m_opened)
            names << QFileInfo(o.path).fileName();
        return names;
    }

private:
    QList<Opened> m_opened;
    ScopedHook<ReportEngine::Designer> m_hook;
};
