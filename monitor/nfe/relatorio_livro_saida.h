// monitor/nfe/relatorio_livro_saida.h — the monthly output books ("Livro Fiscal de Saída") of
// NF-e, NFC-e and CF-e SAT on the report engine: landscape, one group per emission day with
// its subtotal, the month's total at the end.
#pragma once
#include <string>
#include <vector>

namespace orvo::monitor {

// One document of the book, as the archive's report query gives it.
struct TLinhaLivro {
  std::string dEmi, mod, serie, nNF, tpNF, natOp, dest_cnpj, dest_nome, dest_uf;
  double vNF = 0;
  double nNFVendas = 0;  // the value when authorised, else 0
  double nNFCancel = 0;  // the value when cancelled, else 0
  std::string chNfe, xStatus;
};

enum class TModeloLivro { lvNFe, lvNFCe, lvSAT };

class TufrmRelatorioLivro {
 public:
  TufrmRelatorioLivro(TModeloLivro modelo, std::string razao, std::string cnpj);

  std::string sMesRefer;  // MM/AAAA
  std::vector<TLinhaLivro> Linhas;  // in the query's order (emission date, number)

  // "Empresa: <name>  Cnpj: <CNPJ>." with both trimmed.
  std::string NomeDaEmpresa() const;
  // "NFe(s) referente ao mês <month>." ("NFCe(s)", "SAT(s)" on the other books).
  std::string MesDeReferencia() const;
  // Prints the book into a PDF file (written under a temporary name, then renamed).
  void ExportarPDF(const std::string& arquivo) const;

 private:
  TModeloLivro FModelo;
  std::string FRazao, FCnpj;
};

// The three books by their form names.
struct TufrmRelatorioNFe : TufrmRelatorioLivro {
  TufrmRelatorioNFe(std::string razao, std::string cnpj)
      : TufrmRelatorioLivro(TModeloLivro::lvNFe, std::move(razao), std::move(cnpj)) {}
};
struct TufrmRelatorioNFCe : TufrmRelatorioLivro {
  TufrmRelatorioNFCe(std::string razao, std::string cnpj)
      : TufrmRelatorioLivro(TModeloLivro::lvNFCe, std::move(razao), std::move(cnpj)) {}
};
struct TufrmRelatorioSAT : TufrmRelatorioLivro {
  TufrmRelatorioSAT(std::string razao, std::string cnpj)
      : TufrmRelatorioLivro(TModeloLivro::lvSAT, std::move(razao), std::move(cnpj)) {}
};

}  // namespace orvo::monitor
