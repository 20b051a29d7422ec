// ecf/ecf_rodape.h — the two records that travel with every fiscal coupon: the footer (what the
// PAF-ECF rules and the state consumer programmes print at the bottom of a coupon) and the
// consumer's identification, sent to the printer once per coupon.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvo::ecf {

inline constexpr const char* kMsgCPFNaoInformado = "CPF/CNPJ Não informado";
inline constexpr const char* kMsgEnderecoSemNome = "Para informar o Endereço é necessário informar o Nome";

struct TOrvoECFRodapeRestaurante {
  int32_t ECF = 0;
  int32_t CER = 0;
  int32_t COO = 0;
  std::string Mesa;
  bool Imprimir = false;
  bool ContaCliente = false;
};

struct TOrvoECFRodapeNotaLegalDF {
  bool ProgramaDeCredito = false;
  double ValorICMS = 0;
  double ValorISS = 0;
  bool Imprimir = false;
};

struct TOrvoECFRodapeImposto {
  double ValorAproximado = 0;
  double ValorAproximadoFederal = 0;
  double ValorAproximadoEstadual = 0;
  double ValorAproximadoMunicipal = 0;
  std::string Fonte;
  std::string Texto;
  bool ModoCompacto = false;
  std::string Chave;
};

// One fuel supply: totalizer readings, nozzle and volume.
struct TORVORodapeAbastecimento {
  double EI = 0;
  int32_t Bico = 0;
  double Volume = 0;
  double EF = 0;
  bool Automatico = false;
  bool Manual = false;
};

class TORVORodapeAbastecimentos {
 public:
  int Count() const { return static_cast<int>(FItens.size()); }
  int Add(std::unique_ptr<TORVORodapeAbastecimento> item);
  void Insert(int indice, std::unique_ptr<TORVORodapeAbastecimento> item);
  TORVORodapeAbastecimento* New();
  // An index out of range raises rtl::EListError.
  TORVORodapeAbastecimento& operator[](int indice) const;
  void SetItem(int indice, std::unique_ptr<TORVORodapeAbastecimento> item);
  void Clear() { FItens.clear(); }
  bool Imprimir = false;

 private:
  std::vector<std::unique_ptr<TORVORodapeAbastecimento>> FItens;
};

class TOrvoECFRodape {
 public:
  TOrvoECFRodape() { Clear(); }

  std::string PreVenda;
  std::string DavOs;
  const std::string& MD5() const { return FMD5; }
  // A leading "MD-5:", "MD5:" or "MD5" label (any letter case) is dropped; blanks after it stay.
  void SetMD5(const std::string& AValue);
  std::string Dav;
  std::string DavFarm;
  std::string NF;
  std::string Placa;
  std::string QtdeKM;
  TOrvoECFRodapeRestaurante Restaurante;
  bool MinasLegal = false;
  bool CupomMania = false;
  TOrvoECFRodapeNotaLegalDF NotaLegalDF;
  bool ParaibaLegal = false;
  TOrvoECFRodapeImposto Imposto;
  TORVORodapeAbastecimentos PostoCombustivel;

  // Resets what belongs to one coupon; the settings that hold for every coupon (MD5, plate,
  // mileage, programme flags, table, custom tax text, fuel supplies) stay.
  void Clear();

 private:
  std::string FMD5;
};

class TOrvoECFConsumidor {
 public:
  TOrvoECFConsumidor() { Zera(); }
  const std::string& Nome() const { return FNome; }
  const std::string& Endereco() const { return FEndereco; }
  const std::string& Documento() const { return FDocumento; }
  // True once sent, and always for a consumer never assigned (nothing to send).
  bool Enviado() const { return FEnviado || !Atribuido(); }
  void SetEnviado(bool AValue) { FEnviado = AValue; }
  bool Atribuido() const { return !FNome.empty() || !FEndereco.empty() || !FDocumento.empty(); }
  void Zera();
  // The three texts trimmed; an empty document, or an address without a name, is refused.
  void AtribuiConsumidor(const std::string& CPF_CNPJ, const std::string& Nome, const std::string& Endereco);

 private:
  std::string FNome;
  std::string FEndereco;
  std::string FDocumento;
  bool FEnviado = false;
};

}  // namespace orvo::ecf
