// Writes a C++ source that holds the given data files as byte arrays, with a table
// of their names, so built-in resources travel inside the program.
//   orvo_embed OUTPUT.cpp BASE_DIR FILE...
// The name of each resource is its path relative to BASE_DIR, with "/" separators.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: orvo_embed OUTPUT.cpp BASE_DIR FILE...\n");
    return 2;
  }
  std::string base = argv[2];
  if (!base.empty() && base.back() != '/') base += '/';
  std::string out;
  out += "// Generated at build time from resources/; do not edit.\n";
  out += "#include \"resources/resources.h\"\n#include <cstddef>\n\nnamespace {\n";
  std::vector<std::string> names;
  for (int i = 3; i < argc; ++i) {
    std::string path = argv[i];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "orvo_embed: cannot read %s\n", path.c_str());
      return 1;
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = path.rfind(base, 0) == 0 ? path.substr(base.size()) : path;
    names.push_back(name);
    out += "const unsigned char r" + std::to_string(i - 3) + "[] = {";
    char buf[8];
    for (size_t k = 0; k < data.size(); ++k) {
      if (k % 24 == 0) out += "\n";
      std::snprintf(buf, sizeof buf, "%u,", static_cast<unsigned char>(data[k]));
      out += buf;
    }
    out += "0};\nconst std::size_t n" + std::to_string(i - 3) + " = " + std::to_string(data.size()) + ";\n";
  }
  out += "struct Entry { const char* name; const unsigned char* data; std::size_t size; };\n";
  out += "const Entry kEntries[] = {\n";
  for (size_t i = 0; i < names.size(); ++i)
    out += "  {\"" + names[i] + "\", r" + std::to_string(i) + ", n" + std::to_string(i) + "},\n";
  out += "  {nullptr, nullptr, 0}};\n}  // namespace\n\n";
  out += "namespace orvo::resources {\n\n";
  out += "std::optional<std::string_view> FindResource(std::string_view name) {\n";
  out += "  for (const Entry* e = kEntries; e->name; ++e)\n";
  out += "    if (name == e->name) return std::string_view(reinterpret_cast<const char*>(e->data), e->size);\n";
  out += "  return std::nullopt;\n}\n\n";
  out += "std::vector<std::string_view> ResourceNames() {\n  std::vector<std::string_view> v;\n";
  out += "  for (const Entry* e = kEntries; e->name; ++e) v.emplace_back(e->name);\n  return v;\n}\n\n";
  out += "}  // namespace orvo::resources\n";

  // Write only when the text changed, so an unchanged resource set rebuilds nothing.
  std::string old;
  {
    std::ifstream prev(argv[1], std::ios::binary);
    if (prev) old.assign((std::istreambuf_iterator<char>(prev)), std::istreambuf_iterator<char>());
  }
  if (old != out) {
    std::ofstream o(argv[1], std::ios::binary | std::ios::trunc);
    o << out;
    if (!o) return 1;
  }
  return 0;
}
