// A general command-line option parser: switches, options with a value,
// with an optional value and a default, repeatable and variable-length
// options, one required and one optional positional argument; long forms
// ("--name", "--name=value") and short forms ("-x", "-xvalue").
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class GetOpt
{
public:
    struct Option
    {
        enum Type
        {
            OUnknown,
            OEnd,
            OSwitch,
            OArg1,
            OOpt,
            ORepeat,
            OVarLen
        };

        explicit Option(Type t = OUnknown, char s = 0, const QString& l = QString())
            : type(t), sname(s), lname(l), boolValue(nullptr)
        {
        }

        Type type;
        char sname;    // 0 when the option has no short form
        QString lname; // empty when the option has no long form
        union {
            bool* boolValue;
            QString* stringValue;
            QStringList* listValue;
        };
        QString def;
    };

    // The application's arguments from index 1 (or firstIndex) on; the
    // application object must exist.
    GetOpt();
    explicit GetOpt(int firstIndex);
    // The vector's entries after the program name, read as UTF-8.
    GetOpt(int argc, char** argv);
    // All the texts; none is taken as the program name.
    explicit GetOpt(const QStringList& arguments);

    void addSwitch(char sname, const QString& lname, bool* b);
    void addSwitch(const QString& lname, bool* b);
    void addOption(char sname, const QString& lname, QString* v);
    void addOptionalOption(char sname, const QString& lname, QString* v, const QString& def);
    void addOptionalOption(const QString& lname, QString* v, const QString& def);
    void addRepeatableOption(char sname, QStringList* v);
    void addRepeatableOption(const QString& lname, QStringList* v);
    void addVarLengthOption(const QString& lname, QStringList* v);
    // Appends the record as it is; its target is not reset.
    void addOption(Option o);

    void addArgument(const QString& name, QString* v);
    void addOptionalArgument(const QString& name, QString* v);

    // True on success; with stopAtFirstSwitch, true right after the first
    // switch without reading further.
    bool parse(bool stopAtFirstSwitch);
    bool isSet(const QString& name) const;
    void setSwitch(const Option& o);

private:
    void init(const QStringList& arguments, int offset);
    void addSetName(const Option& o);

    QList<Option> options;
    QMap<QString, int> setOptions;
    QStringList args;

    struct Argument
    {
        QString name;
        QString* value = nullptr;
        bool registered = false;
    };
    Argument reqArg;
    Argument optArg;
};
