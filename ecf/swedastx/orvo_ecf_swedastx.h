// ecf/swedastx/orvo_ecf_swedastx.h — the driver of Sweda fiscal printers that speak the STX block
// protocol: numbered STX frames acknowledged by ACK, replies of one or more blocks each answered
// ACK or NAK ('!' state notices, '>' report text, '+'/'-' final blocks), run-length pairs, the
// printer's error codes, activation, and the register reads ("34|name") with their cache.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ecf/ecf_class.h"

namespace orvo::ecf {

// One register read: its name exactly as asked and the register text returned.
struct TOrvoECFSwedaInfo34 {
  std::string FSecao;
  std::string FDados;
};

// The registers read since the last command that may have changed them.
class TOrvoECFSwedaCache {
 public:
  int AchaSecao(const std::string& Secao) const;
  void Add(std::unique_ptr<TOrvoECFSwedaInfo34> Info) { FItens.push_back(std::move(Info)); }
  TOrvoECFSwedaInfo34& GetObject(int Index) const;
  void SetObject(int Index, std::unique_ptr<TOrvoECFSwedaInfo34> Info);
  int Count() const { return static_cast<int>(FItens.size()); }
  void Clear() { FItens.clear(); }

 private:
  std::vector<std::unique_ptr<TOrvoECFSwedaInfo34>> FItens;
};

class TOrvoECFSwedaSTX : public TOrvoECFClass {
 public:
  explicit TOrvoECFSwedaSTX(TOrvoECF* AOwner);
  ~TOrvoECFSwedaSTX() override;

  // ---- Exchange ----
  std::string EnviaComando_ECF(const std::string& cmd) override;
  bool VerificaFimLeitura(std::string& Retorno, TDateTime& TempoLimite) override;
  bool VerificaFimImpressao(TDateTime& TempoLimite) override;
  void Ativar() override;
  std::string RetornaInfoECF(const std::string& Registrador) override;

  // ---- Registers and state ----
  std::string NumCRO() override;
  std::string NumCRZ() override;
  std::string NumGNF() override;
  std::string NumGRG() override;
  std::string NumCCF() override;
  std::string NumCFD() override;
  std::string NumCupom() override;
  std::string NumCDC() override;
  std::string NumNCN() override;
  std::string NumGNFC() override;
  std::string NumCFC() override;
  std::string NumLoja() override;
  std::string NumECF() override;
  bool ParamDescontoISSQN() override;
  std::string SubModeloECF() override;
  std::string NumSerie() override;
  std::string NumVersao() override;
  std::string NumSerieMFD() override;
  std::string UsuarioAtual() override;
  std::string CNPJ() override;
  std::string IE() override;
  std::string IM() override;
  std::string Cliche() override;
  std::string PAF() override;
  TDateTime DataHora() override;
  bool HorarioVerao() override;
  TDateTime DataHoraSB() override;
  TDateTime DataHoraUltimaReducaoZ() override;
  TDateTime DataMovimento() override;
  double GrandeTotal() override;
  double VendaBruta() override;
  double TotalAcrescimos() override;
  double TotalDescontos() override;
  double TotalCancelamentos() override;
  double TotalAcrescimosISSQN() override;
  double TotalDescontosISSQN() override;
  double TotalCancelamentosISSQN() override;
  double TotalAcrescimosOPNF() override;
  double TotalDescontosOPNF() override;
  double TotalCancelamentosOPNF() override;
  double TotalTroco() override;
  double Subtotal() override;
  double TotalPago() override;
  int32_t NumUltItem() override;
  std::string NumCOOInicial() override;
  std::string NumReducoesZRestantes() override;
  bool ChequePronto() override;
  bool GavetaAberta() override;
  bool PoucoPapel() override;
  TOrvoECFEstado Estado() override;

  // STX, the next sequence byte, the command, ETX and the check byte; empty for an empty command.
  std::string PreparaComando(const std::string& cmd);
  static uint8_t CalculaCheckSum(const std::string& Texto);
  static std::string DescricaoErro(int Codigo);
  // The blocks without the '!' state notices (a CMC7 reading, 110, stays).
  static std::string RemoveBlocosDeEstado(const std::string& Blocos);
  // The report text of the '>' blocks, em dashes written as "-".
  static std::string ExtraiTextoDosBlocos(const std::string& Resposta);
  // Each ESC + count pair as the byte before it repeated count − 31 more times (an ESC right after
  // ETX is a check byte and stays).
  static std::string ExpandeRepeticoes(const std::string& Resposta);
  static std::string FormataValor(int Decimais, double Valor);
  // A register text with NULs as blanks, cut before its ETX (empty without one).
  static std::string LimpaRegistro(const std::string& Texto);

  uint8_t SEQ() const { return fsSEQ; }
  const std::string& VerProtocolo() const { return fsVerProtocolo; }
  const TOrvoECFSwedaCache& Cache34() const { return fsCache34; }
  bool PoucoPapelVisto() const { return fsPoucoPapel; }

 private:
  // A field of a register: positions `inicio`..`inicio + tamanho - 1` (from 1), trimmed.
  std::string Campo(const std::string& Registrador, size_t inicio, size_t tamanho);
  std::string CampoLimpo(const std::string& Registrador, size_t inicio, size_t tamanho);
  double Dinheiro(const std::string& Registrador, size_t inicio, size_t tamanho, bool aparado);
  // The status reply ("34"), uncached; empty when it is not the status.
  std::string Status(size_t minimo);

  uint8_t fsSEQ = 42;
  std::string fsVerProtocolo;
  TOrvoECFSwedaCache fsCache34;
  std::string fsRespostasComando;
  uint8_t fsFalhasRX = 0;
  bool fsPoucoPapel = false;
  std::string fsSubModelo;
  std::string fsApplicationPath;
};

void RegistrarDriverSwedaSTX();

}  // namespace orvo::ecf
