/*
 * Reads the backup-set file and the program settings file into records and lists them back, both
 * driven by one table per record. Each table row ties a section and key to a member pointer.
 * readRecord loads the INI file once and, for each row, reads a string or a Boolean, using the
 * record's own initial value as the fallback. linesOf walks the same table, so lines come in table
 * order, named "Section/Key". A new field needs only a table row, and it must be a QString or bool
 * member to be read or listed.
 */
#include "config/settings.h"

#include "config/inifile.h"

#include <variant>

namespace quorbin {
namespace {

// One key of a file and the field it fills; the record's own initial value is its default.
template <typename Record>
struct Field {
    QStringView section;
    QStringView key;
    // Only QString and bool members fit this variant; a field of any other type cannot be put in a
    // table.
    std::variant<QString Record::*, bool Record::*> member;
};

// Row order here is the order of settingLines' output, and section and key are spelt as they must
// appear in the file.
const Field<BackupSet> kBackupSetFields[] = {
    {u"Interval", u"interval", &BackupSet::interval},
    {u"Ziel", u"Ziel", &BackupSet::Ziel},
    {u"FTP", u"Passive", &BackupSet::Passive},
    {u"FTP", u"ftphost", &BackupSet::ftphost},
    {u"FTP", u"ftpusername", &BackupSet::ftpusername},
    {u"FTP", u"PORT", &BackupSet::PORT},
    {u"FTP", u"PROXY", &BackupSet::PROXY},
    {u"FTP", u"PROXYPORT", &BackupSet::PROXYPORT},
    {u"FTP", u"ftppassw", &BackupSet::ftppassw},
    {u"FTP", u"verzeichnis", &BackupSet::verzeichnis},
    {u"FTP", u"Basis", &BackupSet::Basis},
    {u"SCHL\u00DCSSEL", u"SCHL\u00DCSSEL", &BackupSet::SCHLUESSEL},
    {u"FTP", u"ftp", &BackupSet::ftp},
};

const Field<ProgramSettings> kProgramSettingsFields[] = {
    {u"PROG", u"MInternet", &ProgramSettings::MInternet},
    {u"MF", u"SetName", &ProgramSettings::SetName},
    {u"MF", u"MITSSL", &ProgramSettings::MITSSL},
    {u"MF", u"MITVZ", &ProgramSettings::MITVZ},
    {u"MF", u"NURSSL", &ProgramSettings::NURSSL},
    {u"MF", u"STILLSTAND", &ProgramSettings::STILLSTAND},
    {u"MF", u"ZWISCHENSPEICHER", &ProgramSettings::ZWISCHENSPEICHER},
};

template <typename Record, size_t N>
Record readRecord(const QString& path, const Field<Record> (&fields)[N])
{
    const config::IniFile ini = config::IniFile::load(path);
    Record record;
    for (const Field<Record>& f : fields) {
        // get_if picks the alternative the row holds. The member's current value, the default from
        // the record's initialiser, is the fallback when the key is absent or unreadable.
        if (const auto text = std::get_if<QString Record::*>(&f.member))
            record.**text = ini.readString(f.section, f.key, record.**text);
        else if (const auto flag = std::get_if<bool Record::*>(&f.member))
            record.**flag = ini.readBool(f.section, f.key, record.**flag);
    }
    return record;
}

template <typename Record, size_t N>
SettingLines linesOf(const Record& record, const Field<Record> (&fields)[N])
{
    SettingLines lines;
    for (const Field<Record>& f : fields) {
        // The name joins section and key with a slash; for example, section FTP and key PORT give
        // "FTP/PORT".
        const QString name = f.section.toString() + u'/' + f.key.toString();
        if (const auto text = std::get_if<QString Record::*>(&f.member))
            lines.append({name, record.**text});
        else if (const auto flag = std::get_if<bool Record::*>(&f.member))
            lines.append({name, record.**flag ? QStringLiteral("true") : QStringLiteral("false")});
    }
    return lines;
}

}  // namespace

BackupSet ReadBackupSet(const QString& path) { return readRecord(path, kBackupSetFields); }

ProgramSettings ReadProgramSettings(const QString& path) { return readRecord(path, kProgramSettingsFields); }

SettingLines settingLines(const BackupSet& set) { return linesOf(set, kBackupSetFields); }

SettingLines settingLines(const ProgramSettings& settings) { return linesOf(settings, kProgramSettingsFields); }

}  // namespace quorbin
