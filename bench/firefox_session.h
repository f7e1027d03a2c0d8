#ifndef ORVEL_BENCH_FIREFOX_SESSION_H
#define ORVEL_BENCH_FIREFOX_SESSION_H

// A peer browser that is already running: firefox-esr, headless, with a fresh profile, driven over
// its remote-control protocol (Marionette: "length:json" messages on a local TCP port that the
// browser picks and writes into its profile). A page load is one navigation command, answered once
// the page has loaded; its wall time and the peak memory of all the browser's processes while it
// ran are the run's figures.

#include "bench/process_run.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvelBench {

class FirefoxSession {
public:
    FirefoxSession() = default;
    FirefoxSession(const FirefoxSession&) = delete;
    FirefoxSession& operator=(const FirefoxSession&) = delete;
    ~FirefoxSession() { stop(); }

    // Starts the browser with a window of the given size and opens firstUrl in it; false when it
    // is not installed or does not answer within a minute.
    bool start(int width, int height, const QString& firstUrl)
    {
        if (!firefoxPath() || !m_home.isValid())
            return false;
        const QString profile = m_home.filePath(QStringLiteral("profile"));
        QDir().mkpath(profile);
        QFile prefs(profile + QStringLiteral("/user.js"));
        if (!prefs.open(QIODevice::WriteOnly))
            return false;
        // Port 0: the browser takes a free one and names it in the profile, so that runs side by
        // side do not collide.
        prefs.write("user_pref(\"marionette.port\", 0);\n");
        prefs.close();
        const std::vector<std::string> arguments {firefoxPath(), "--headless", "--no-remote", "--marionette",
            "--profile", profile.toStdString(), "--window-size", std::to_string(width) + "," + std::to_string(height),
            "about:blank"};
        m_pid = spawnProgram(arguments, {{"HOME", m_home.path().toLocal8Bit().toStdString()}, {"MOZ_HEADLESS", "1"}});
        if (m_pid < 0)
            return false;
        QElapsedTimer clock;
        clock.start();
        QFile portFile(profile + QStringLiteral("/MarionetteActivePort"));
        int port = 0;
        while (clock.elapsed() < 60000 && port <= 0) {
            QThread::msleep(50);
            if (portFile.open(QIODevice::ReadOnly)) {
                port = portFile.readAll().trimmed().toInt();
                portFile.close();
            }
        }
        if (port <= 0)
            return false;
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        if (!m_socket.waitForConnected(10000) || readMessage(30000).isNull())
            return false;
        if (!command(QStringLiteral("WebDriver:NewSession"), QJsonObject()).ok)
            return false;
        return navigate(firstUrl).ok;
    }

    // Loads the URL in the running browser; the result's time is the navigation's.
    RunResult navigate(const QString& url, int limitMs = 300000)
    {
        return command(QStringLiteral("WebDriver:Navigate"), QJsonObject {{QStringLiteral("url"), url}}, limitMs);
    }

    // Runs a script in the loaded page as the body of a function and answers its return value;
    // undefined when the command failed.
    QJsonValue executeScript(const QString& body, int limitMs = 300000)
    {
        QJsonValue value;
        command(QStringLiteral("WebDriver:ExecuteScript"),
            QJsonObject {{QStringLiteral("script"), body}, {QStringLiteral("args"), QJsonArray()}}, limitMs, &value);
        return value;
    }

    bool setWindowSize(int width, int height)
    {
        return command(QStringLiteral("WebDriver:SetWindowRect"),
            QJsonObject {{QStringLiteral("width"), width}, {QStringLiteral("height"), height}})
            .ok;
    }

    void stop()
    {
        if (m_pid <= 0)
            return;
        m_socket.abort();
        kill(-m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    // Sends one command and waits for its answer, sampling the browser's memory meanwhile.
    RunResult command(
        const QString& name, const QJsonObject& parameters, int limitMs = 60000, QJsonValue* answerValue = nullptr)
    {
        RunResult result;
        const int id = ++m_lastId;
        const QByteArray message = QJsonDocument(QJsonArray {0, id, name, parameters}).toJson(QJsonDocument::Compact);
        QElapsedTimer clock;
        clock.start();
        m_socket.write(QByteArray::number(message.size()) + ':' + message);
        m_socket.flush();
        int samples = 0;
        while (clock.elapsed() < limitMs) {
            if ((samples++ % 10) == 0)
                result.peakPssKiB = std::max(result.peakPssKiB, sessionPssKiB(m_pid));
            result.peakKiB = std::max(result.peakKiB, sessionRssKiB(m_pid));
            const QJsonValue answer = readMessage(5);
            if (answer.isUndefined())
                continue;
            if (answer.isNull())
                return result;
            const QJsonArray fields = answer.toArray();
            if (fields.size() == 4 && fields.at(1).toInt() == id) {
                result.seconds = clock.nsecsElapsed() / 1e9;
                result.ok = fields.at(2).isNull();
                if (answerValue && result.ok)
                    *answerValue = fields.at(3).toObject().value(QStringLiteral("value"));
                return result;
            }
        }
        return result;
    }

    // The next whole message: undefined when none has arrived within waitMs, null when the
    // connection failed or sent something that is not the protocol.
    QJsonValue readMessage(int waitMs)
    {
        for (;;) {
            const int colon = m_buffer.indexOf(':');
            if (colon > 0) {
                bool ok = false;
                const int length = m_buffer.left(colon).toInt(&ok);
                if (!ok)
                    return QJsonValue(QJsonValue::Null);
                if (m_buffer.size() - colon - 1 >= length) {
                    const QJsonDocument document = QJsonDocument::fromJson(m_buffer.mid(colon + 1, length));
                    m_buffer.remove(0, colon + 1 + length);
                    if (document.isArray())
                        return document.array();
                    if (document.isObject())
                        return document.object();
                    return QJsonValue(QJsonValue::Null);
                }
            }
            if (m_socket.state() != QAbstractSocket::ConnectedState)
                return QJsonValue(QJsonValue::Null);
            if (!m_socket.waitForReadyRead(waitMs))
                return m_socket.state() == QAbstractSocket::ConnectedState ? QJsonValue(QJsonValue::Undefined)
                                                                           : QJsonValue(QJsonValue::Null);
            m_buffer += m_socket.readAll();
        }
    }

    QTemporaryDir m_home;
    QTcpSocket m_socket;
    QByteArray m_buffer;
    pid_t m_pid = -1;
    int m_lastId = 0;
};

} // namespace orvelBench

#endif
