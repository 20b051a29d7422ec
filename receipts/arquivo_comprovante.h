// receipts/arquivo_comprovante.h — the receipt files the point-of-sale program writes into the
// program folder before it sends a CPE command ("COMPROVANTE.INI", "AVULSO.INI", ...), as every
// receipt form reads them.
//
// A reader holds the file as it was when the reader was made: a band handler makes its own
// reader when it runs, so every band sees the file as it stands at that moment. Nothing here
// writes, renames or deletes the file.
//
// Reading rules: "[section]" lines, then "key=value" lines; section and key names compare
// without regard to case; a value is the text after the first "=" of its line, exactly as
// written; of two sections or two keys with one name the first is read; lines starting with
// ";" are comments; a line of a section that is none of these (what a file cut inside a key
// leaves) refuses the file. Coding: a byte order mark is honoured, well-formed UTF-8 is read as
// UTF-8, anything else as Windows-1252. A missing section or key reads as the default; a missing
// file reads as empty here, and the command that prints a receipt refuses it first
// (ExigirArquivoDeComprovante).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::receipts {

// The receipt files, in the program folder.
inline constexpr const char* kArquivoComprovante = "COMPROVANTE.INI";  // sale-type documents
inline constexpr const char* kArquivoAvulso = "AVULSO.INI";            // free-text receipt

// How the number of a numbered section is written: both give three digits with zeros in front
// up to 999 and differ only past it, where no list reaches (see TArquivoComprovante::ContarLista).
enum class TNumeracaoSecao {
  ZerosCompat,  // InteiroComZerosCompat: "Prod" and "Fatura" sections
  CasasFixas,   // InteiroEmCasasFixas: "RECIBO", "Linha" and the other voucher sections
};

// Sections of a numbered list never go past this number: a longer list would need a fourth
// digit, which the three-digit names cannot carry.
inline constexpr int kUltimaSecaoNumerada = 999;

class TArquivoComprovante {
 public:
  // Reads the file now; a missing file reads as empty. A file that exists but cannot be read
  // raises rtl::EFOpenError; a line of a section that is no key raises the error of
  // foundation::ErroLinhaSemChave ("[pag] "v": linha sem "=": o formulário está cortado...").
  explicit TArquivoComprovante(const std::string& arquivo);

  // The value exactly as written after the "=", or the default.
  std::string LerBruto(std::string_view secao, std::string_view chave, std::string_view padrao) const;
  // The value without blanks and control characters at either end, or the default.
  std::string LerTexto(std::string_view secao, std::string_view chave, std::string_view padrao = "") const;
  // A decimal number in the program's regional form, without thousands marks; an absent key
  // reads "0,00" unless the receipt must carry it (`exigido`), which raises
  // "[compra] Total não informado". A value that is no such number (an empty one included)
  // raises the error of foundation::ErroDecimalDoIni ("[compra] Total="12,5x": não é um número").
  double LerNumero(std::string_view secao, std::string_view chave, bool exigido = false) const;
  // LerNumero written with the receipt mask "###,###,##0.00" (decimal comma, thousands point).
  std::string LerNumeroFormatado(std::string_view secao, std::string_view chave, bool exigido = false) const;
  // No section at all: a file of no bytes, of blanks or of comments only.
  bool Vazio() const { return FSecoes.empty(); }
  // An integer (decimal or hexadecimal, as the configuration files take them); an absent or
  // blank value gives the default, any other text that is no integer raises
  // foundation::EOrvoException naming the section, the key and the text.
  int32_t LerInteiro(std::string_view secao, std::string_view chave, int32_t padrao) const;
  // An integer flag: 0 false, any other integer true; absent or blank gives the default, a text
  // that is no integer ("S", "True") is refused as LerInteiro refuses it.
  bool LerFlag(std::string_view secao, std::string_view chave, bool padrao) const;

  // The name of the n-th section of a list: the prefix and n in three digits ("Prod001").
  static std::string NomeDaSecao(std::string_view prefixo, int n, TNumeracaoSecao numeracao);
  // The entries of a numbered list: the sections prefix + 001, 002, ... up to the first whose
  // sentinel key, read raw with the default "FIM", equals "FIM" (section or key absent, or the
  // key holding exactly "FIM"; an empty value is an entry). Sections after a gap are never
  // read, and no list goes past section kUltimaSecaoNumerada.
  int ContarLista(std::string_view prefixo, std::string_view sentinela, TNumeracaoSecao numeracao) const;

 private:
  struct TChave {
    std::string nome;
    std::string valor;
  };
  struct TSecao {
    std::string nome;
    std::vector<TChave> chaves;
  };
  // Names compared as the configuration files compare them (case of ASCII and Latin-1
  // letters ignored).
  struct TMenorSemCaixa {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  const std::string* Procurar(std::string_view secao, std::string_view chave) const;

  std::vector<TSecao> FSecoes;
  std::map<std::string, size_t, TMenorSemCaixa> FIndice;  // the first section of each name
};

// The receipt file for band handlers that read it each time they print: the file is read
// again only when it is another file or changed on disk (its device and inode, size,
// modification or change time), so a long receipt reads one unchanged file once instead of
// once a band, and a handler still sees the file as it stands when its band prints.
class TLeitorDeComprovante {
 public:
  explicit TLeitorDeComprovante(std::string arquivo) : FArquivo(std::move(arquivo)) {}

  // The file as it stands now (empty when missing); EFOpenError as TArquivoComprovante.
  std::shared_ptr<const TArquivoComprovante> Ler();

 private:
  struct TIdentidade {
    bool existe = false;
    uint64_t dispositivo = 0, inode = 0;
    int64_t tamanho = 0, modificado_ns = 0, alterado_ns = 0;
    bool operator==(const TIdentidade&) const = default;
  };
  std::string FArquivo;
  TIdentidade FIdentidade;
  std::shared_ptr<const TArquivoComprovante> FConteudo;
};

// The receipt file a command prints from, at its full path, as it stands before the receipt is
// made: a file that cannot be opened raises "Erro de E/S ao abrir <path>: <reason>" (the
// point-of-sale program did not write it, or wrote it under another name), one that is not a
// regular file the same with "não é um arquivo comum", and one with no section
// "Arquivo <path> vazio: nenhum comprovante foi impresso". A receipt is never made of
// defaults alone.
void ExigirArquivoDeComprovante(const std::string& caminho);

// The customer as the receipts print it: code, "-" and name, joined without blanks.
std::string CodigoENomeDoCliente(const TArquivoComprovante& ini);
// The section of item `n` ("Prod" and three digits) for an item band about to print. When the
// file no longer has that item (it changed after the items were counted) the band does not
// print and the list ends before it (`fEOF` at most n - 1), instead of printing the last item
// for ever; the section is empty then.
std::string SecaoDoItemDaBanda(const TArquivoComprovante& ini, int n, int& fEOF, bool& PrintIt);

}  // namespace orvo::receipts
