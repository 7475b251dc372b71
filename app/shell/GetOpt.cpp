#include "GetOpt.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstdlib>

GetOpt::GetOpt()
{
    if (!QCoreApplication::instance())
        qFatal("GetOpt: requires a QApplication instance to be constructed first");
    init(QCoreApplication::arguments(), 1);
}

GetOpt::GetOpt(int firstIndex)
{
    if (!QCoreApplication::instance())
        qFatal("GetOpt: requires a QApplication instance to be constructed first");
    init(QCoreApplication::arguments(), firstIndex);
}

GetOpt::GetOpt(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    init(arguments, 1);
}

GetOpt::GetOpt(const QStringList& arguments)
{
    init(arguments, 0);
}

void GetOpt::init(const QStringList& arguments, int offset)
{
    args = arguments.mid(offset);
}

void GetOpt::addSwitch(char sname, const QString& lname, bool* b)
{
    Option o(Option::OSwitch, sname, lname);
    o.boolValue = b;
    addOption(o);
    *b = false;
}

void GetOpt::addSwitch(const QString& lname, bool* b)
{
    addSwitch(0, lname, b);
}

void GetOpt::addOption(char sname, const QString& lname, QString* v)
{
    Option o(Option::OArg1, sname, lname);
    o.stringValue = v;
    addOption(o);
    *v = QString();
}

void GetOpt::addOptionalOption(char sname, const QString& lname, QString* v, const QString& def)
{
    Option o(Option::OOpt, sname, lname);
    o.stringValue = v;
    o.def = def;
    addOption(o);
    *v = QString();
}

void GetOpt::addOptionalOption(const QString& lname, QString* v, const QString& def)
{
    addOptionalOption(0, lname, v, def);
}

void GetOpt::addRepeatableOption(char sname, QStringList* v)
{
    Option o(Option::ORepeat, sname, QString());
    o.listValue = v;
    addOption(o);
    v->clear();
}

void GetOpt::addRepeatableOption(const QString& lname, QStringList* v)
{
    Option o(Option::ORepeat, 0, lname);
    o.listValue = v;
    addOption(o);
    v->clear();
}

void GetOpt::addVarLengthOption(const QString& lname, QStringList* v)
{
    Option o(Option::OVarLen, 0, lname);
    o.listValue = v;
    addOption(o);
    v->clear();
}

void GetOpt::addOption(Option o)
{
    options.append(o);
}

void GetOpt::addArgument(const QString& name, QString* v)
{
    reqArg.name = name;
    reqArg.value = v;
    reqArg.registered = true;
    *v = QString();
}

void GetOpt::addOptionalArgument(const QString& name, QString* v)
{
    optArg.name = name;
    optArg.value = v;
    optArg.registered = true;
    *v = QString();
}

bool GetOpt::isSet(const QString& name) const
{
    return setOptions.contains(name);
}

void GetOpt::setSwitch(const Option& o)
{
    *o.boolValue = true;
}

void GetOpt::addSetName(const Option& o)
{
    if (!o.lname.isEmpty())
        setOptions.insert(o.lname, 1);
    if (o.sname != 0)
        setOptions.insert(QString(QChar::fromLatin1(o.sname)), 1);
}

bool GetOpt::parse(bool stopAtFirstSwitch)
{
    enum State
    {
        StartState,
        ExpectingState,
        OptionalState
    } state = StartState;
    enum Form
    {
        NoForm,
        ShortForm,
        LongForm
    } currForm = NoForm;
    Option currOpt;

    QStringList queue = args;
    for (;;) {
        // Classify the next argument; after the last one comes one end token.
        Option t;
        QString text;
        bool plain = false;
        Form form = NoForm;
        if (queue.isEmpty()) {
            t.type = Option::OEnd;
        } else {
            text = queue.takeFirst();
            bool isOption = false;
            QString name;
            QString rest;
            char letter = 0;
            if (text.startsWith(QLatin1String("--"))) {
                name = text.mid(2);
                if (name.isEmpty()) {
                    qWarning("'--' feature not supported, yet");
                    std::exit(2);
                }
                const int equals = name.indexOf(QLatin1Char('='));
                if (equals >= 0) {
                    rest = name.mid(equals + 1);
                    name = name.left(equals);
                    queue.prepend(rest);
                    rest.clear();
                }
                isOption = true;
                form = LongForm;
            } else if (text.length() == 1) {
                plain = true;
            } else if (text.startsWith(QLatin1Char('-'))) {
                letter = text.at(1).toLatin1();
                rest = text.mid(2);
                isOption = true;
                form = ShortForm;
            } else {
                plain = true;
            }

            if (isOption) {
                bool found = false;
                for (const Option& o : options) {
                    if (form == LongForm ? (!o.lname.isEmpty() && o.lname == name) : (o.sname != 0 && o.sname == letter)) {
                        t = o;
                        found = true;
                        break;
                    }
                }
                if (!found) {
                    if (currOpt.type == Option::OVarLen) {
                        // The long form's value was already put back; a
                        // short form is kept whole.
                        plain = true;
                    } else {
                        if (form == LongForm)
                            qWarning("Unknown option --%s", name.toLocal8Bit().constData());
                        else
                            qWarning("Unknown option -%c", letter);
                        return false;
                    }
                } else if (!rest.isEmpty()) {
                    queue.prepend(rest);
                }
            }
        }

        bool again = true;
        while (again) {
            again = false;
            switch (state) {
            case StartState:
                if (plain) {
                    Argument* slot = reqArg.registered ? &reqArg : (optArg.registered ? &optArg : nullptr);
                    if (slot) {
                        if (!slot->value->isNull()) {
                            qWarning("Too many arguments");
                            return false;
                        }
                        *slot->value = text;
                    }
                    break;
                }
                switch (t.type) {
                case Option::OSwitch:
                    setSwitch(t);
                    addSetName(t);
                    break;
                case Option::OArg1:
                case Option::ORepeat:
                    addSetName(t);
                    currOpt = t;
                    currForm = form;
                    state = ExpectingState;
                    break;
                case Option::OOpt:
                case Option::OVarLen:
                    addSetName(t);
                    currOpt = t;
                    currForm = form;
                    state = OptionalState;
                    break;
                case Option::OEnd:
                    break;
                default:
                    qFatal("unhandled StartState case %d", static_cast<int>(t.type));
                }
                break;
            case ExpectingState:
                if (plain) {
                    if (currOpt.type == Option::OArg1)
                        *currOpt.stringValue = text;
                    else
                        currOpt.listValue->append(text);
                    state = StartState;
                    break;
                }
                if (currForm == ShortForm) {
                    const char letter[2] = {currOpt.sname, 0};
                    qWarning("Expected an argument after '%s' option", letter);
                } else {
                    qWarning("Expected an argument after '%s' option", currOpt.lname.toLocal8Bit().constData());
                }
                return false;
            case OptionalState:
                if (plain) {
                    if (currOpt.type == Option::OOpt) {
                        *currOpt.stringValue = text;
                        state = StartState;
                    } else {
                        currOpt.listValue->append(text);
                    }
                    break;
                }
                if (currOpt.type == Option::OOpt) {
                    if (optArg.registered && !optArg.value->isEmpty())
                        *currOpt.stringValue = *optArg.value;
                    else
                        *currOpt.stringValue = currOpt.def;
                }
                state = StartState;
                again = t.type != Option::OEnd;
                break;
            }
        }

        if (stopAtFirstSwitch && t.type == Option::OSwitch && !plain)
            return true;
        if (t.type == Option::OEnd)
            break;
    }

    if (reqArg.registered && reqArg.value->isNull()) {
        qWarning("Lacking required argument");
        return false;
    }
    return true;
}
