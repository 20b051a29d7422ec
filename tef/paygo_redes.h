// tef/paygo_redes.h — the card networks (acquirers) of the PayGo payment managers: the PayGo
// network code and the PayGo Web network name of each, with its name for the fiscal documents,
// its code in the CF-e SAT tables and its CNPJ.
//
// The rows are read on the first lookup from "RedesPayGo.txt" beside the program or, when that
// file is absent, from the same text built into the program. A row is
// "code|name|PayGo Web name|CF-e SAT code|CNPJ" (a double quote quotes a field); a line starting
// with "#" is a comment. The built-in rows carry no CNPJ: a table of your own fills them.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvo::tef {

class TOrvoTEFPayGoRede {
 public:
  TOrvoTEFPayGoRede() { Clear(); }
  void Clear();

  std::string CNPJ;       // as written in the row
  int32_t Codigo = 0;     // PayGo network code
  int32_t CodSATCFe = 0;  // the CF-e SAT code; 999 when the row has none
  std::string NomeTrad;   // the name the PayGo file manager uses
  std::string NomePGWeb;  // the name the PayGo Web library uses; may be empty
};

class TOrvoTEFPayGoTabelaRedes {
 public:
  // Empty names: the program folder's "RedesPayGo.txt" and the built-in "RedesPayGo".
  explicit TOrvoTEFPayGoTabelaRedes(const std::string& AFileName = "", const std::string& AResourceName = "");

  const std::string& FileName() const { return FFileName; }
  // A new name marks the table for reloading; the name of a file that does not exist raises
  // "Arquivo: <name> não encontrado".
  void SetFileName(const std::string& AFileName);
  const std::string& ResourceName() const { return FResourceName; }

  // Reads the rows again: the file when it is set and exists, else the built-in text. A
  // missing built-in text raises and leaves the table not loaded, so the next lookup retries.
  void Load();
  // The first network of that code, or null.
  const TOrvoTEFPayGoRede* Find(int32_t ACodigo);
  // The first network whose PayGo Web name is the trimmed text without regard to case, or null.
  const TOrvoTEFPayGoRede* FindPGWeb(const std::string& ANomePGWeb);
  // Appends a network; its index.
  int Add(std::unique_ptr<TOrvoTEFPayGoRede> Obj);
  int Count() const { return static_cast<int>(FItens.size()); }
  // The network at the index; std::out_of_range outside the list.
  TOrvoTEFPayGoRede& Objects(int Index);
  void SetObject(int Index, std::unique_ptr<TOrvoTEFPayGoRede> Item);

 private:
  void CarregarSeNecessario();
  void LerLinhas(const std::string& texto);

  std::string FFileName, FResourceName;
  bool FCarregada = false;
  std::vector<std::unique_ptr<TOrvoTEFPayGoRede>> FItens;
  // Lookups come from the window's thread and from the PayGo Web library's own.
  std::recursive_mutex FTrava;
};

// The table of the whole run (the program folder's file, else the built-in rows).
TOrvoTEFPayGoTabelaRedes& TabelaRedesPayGo();

}  // namespace orvo::tef
