#pragma once
// A small parser for "fieldshelf <command> [<subcommand>] [--option value] [--flag]".
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CommandLine {
public:
    // `valued` lists the options that take a value; every other "--name" is a flag. "-h" is
    // --help; any other single-dash word is refused.
    CommandLine(int argc, char** argv, const std::vector<std::string>& valued);

    const std::vector<std::string>& words() const { return words_; }
    bool Has(const std::string& flag) const { return flags_.count(flag) > 0; }
    std::optional<std::string> Value(const std::string& option) const;
    // The option's number (0 up to `most`), or `fallback` when it is not given.
    double Number(const std::string& option, double fallback, double most = 1e9) const;
    // The option's folder; an empty text is refused rather than taken for the current folder.
    std::optional<std::string> Folder(const std::string& option) const;
    // Options given that the command does not know.
    void RequireOnly(const std::vector<std::string>& known) const;

private:
    std::vector<std::string> words_;
    std::map<std::string, std::string> values_;
    std::map<std::string, bool> flags_;
};
