#include "tef/tef_resp.h"

#include <algorithm>
#include <cctype>

#include "foundation/util_math.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::tef {

std::string NomeDoTipo(TOrvoTEFDTipo ATipo) {
  static const char* const kNomes[] = {
      "gpNenhum", "gpTefDial", "gpTefDisc", "gpHiperTef", "gpCliSiTef", "gpTefGpu", "gpVeSPague", "gpBanese",
      "gpTefAuttar", "gpGoodCard", "gpFoxWin", "gpCliDTEF", "gpPetrocard", "gpCrediShop", "gpTicketCar",
      "gpConvCard", "gpCappta", "gpPayGo", "gpPayGoWeb", "gpCliSiTefModular", "gpTefDirecao",
      "gpTefDialScopeGetcard", "gpTefElgin",
  };
  const auto i = static_cast<size_t>(ATipo);
  return i < std::size(kNomes) ? kNomes[i] : std::string();
}

double ArredondarValorTEF(double AValor) { return foundation::ArredondarNBR5891(AValor, 2); }

std::string FormatarValorTEF(double AValor) { return rtl::FormatFloat("0.00", AValor, rtl::BrazilianFormatSettings()); }

std::string BINDoPAN(std::string_view APAN) {
  std::string digitos;
  for (char c : APAN) {
    if (!std::isdigit(static_cast<unsigned char>(c)) || digitos.size() == 6) break;
    digitos += c;
  }
  if (digitos.size() < 6 && APAN.find('*') == std::string_view::npos) return {};
  return digitos;
}

std::string UltimosDigitosDoPAN(std::string_view APAN) {
  size_t inicio = APAN.size();
  while (inicio > 0 && APAN.size() - inicio < 4 && std::isdigit(static_cast<unsigned char>(APAN[inicio - 1]))) --inicio;
  return std::string(APAN.substr(inicio));
}

std::string PANMascarado(std::string_view APAN) {
  const std::string pan = rtl::Trim(APAN);
  if (pan.size() <= 10) return std::string(pan.size(), '*');
  return pan.substr(0, 6) + std::string(pan.size() - 10, '*') + pan.substr(pan.size() - 4);
}

std::string MascararPANsNoTexto(std::string_view ATexto) {
  std::string saida;
  size_t i = 0;
  while (i < ATexto.size()) {
    if (ATexto[i] < '0' || ATexto[i] > '9') {
      saida += ATexto[i++];
      continue;
    }
    size_t j = i;
    while (j < ATexto.size() && ATexto[j] >= '0' && ATexto[j] <= '9') ++j;
    const std::string_view digitos = ATexto.substr(i, j - i);
    saida += (digitos.size() >= 13 && digitos.size() <= 19) ? PANMascarado(digitos) : std::string(digitos);
    i = j;
  }
  return saida;
}

// ---- TOrvoTEFResp -----------------------------------------------------------------------------

TOrvoTEFResp::TOrvoTEFResp() { Clear(); }

void TOrvoTEFResp::Clear() {
  static_cast<TOrvoTEFRespDados&>(*this) = TOrvoTEFRespDados();
  FConteudo.Clear();
}

void TOrvoTEFResp::Assign(const TOrvoTEFResp& Source) {
  if (&Source == this) return;
  FConteudo.AssignConteudo(Source.FConteudo);
  static_cast<TOrvoTEFRespDados&>(*this) = static_cast<const TOrvoTEFRespDados&>(Source);
  ConteudoToProperty();
}

int LimiteDeContagem(const TOrvoTEFArquivo& AArquivo) { return std::max(AArquivo.Count(), 99); }

void TOrvoTEFResp::LeArquivo(const std::string& NomeArquivo) {
  Clear();
  FConteudo.LeArquivo(NomeArquivo);
  ConteudoToProperty();
}

void TOrvoTEFResp::ProcessarTipoInterno(TOrvoTEFLinha& ALinha) {
  // A line whose key is not a field key (trailing blank, letters) is no field of the record.
  if (ALinha.Identificacao() != 899 || !ALinha.ChaveLegivel()) return;
  const foundation::TOrvoInformacao& info = ALinha.Informacao();
  switch (ALinha.Sequencia()) {
    case 1: fpCNFEnviado = rtl::Utf8UpperCase(info.AsString()) == "S"; break;
    case 100: Header = info.AsString(); break;
    case 101: ID = info.LerInteiro(); break;
    case 102: DocumentoVinculado = info.AsString(); break;
    case 103: ValorTotal += info.LerValor(); break;
    case 104: Rede = info.AsString(); break;
    case 105: Confirmar = info.AsString() == "True"; break;
    case 500: IdPagamento = info.LerInteiro(); break;
    case 501: IdRespostaFiscal = info.LerInteiro(); break;
    case 502: SerialPOS = info.AsString(); break;
    case 503: Estabelecimento = info.AsString(); break;
    default: break;
  }
}

void TOrvoTEFResp::SetArqBackup(std::string_view AValor) { fpArqBackup = rtl::Trim(AValor); }

void TOrvoTEFResp::SetCNFEnviado(bool AValor) {
  FConteudo.GravaInformacao(899, 1, AValor ? "S" : "N");
  fpCNFEnviado = AValor;
}

void TOrvoTEFResp::SetPAN(std::string_view AValor) {
  if (AValor == fpPAN) return;
  fpPAN = rtl::Trim(AValor);
  if (fpPAN.empty()) return;
  if (BIN.empty()) BIN = BINDoPAN(fpPAN);
  if (NFCeSAT.UltimosQuatroDigitos.empty()) NFCeSAT.UltimosQuatroDigitos = UltimosDigitosDoPAN(fpPAN);
}

// ---- TOrvoTEFDResp ----------------------------------------------------------------------------

void TOrvoTEFDResp::Clear() {
  TOrvoTEFResp::Clear();
  fpIndiceFPG_ECF.clear();
  fpOrdemPagamento = 0;
}

void TOrvoTEFDResp::Assign(const TOrvoTEFResp& Source) {
  if (const auto* d = dynamic_cast<const TOrvoTEFDResp*>(&Source)) TipoGP = d->TipoGP;
  TOrvoTEFResp::Assign(Source);
}

void TOrvoTEFDResp::ProcessarTipoInterno(TOrvoTEFLinha& ALinha) {
  if (!ALinha.ChaveLegivel()) return;
  if (ALinha.Identificacao() == 899 && ALinha.Sequencia() == 2)
    fpIndiceFPG_ECF = ALinha.Informacao().AsString();
  else if (ALinha.Identificacao() == 899 && ALinha.Sequencia() == 3)
    fpOrdemPagamento = ALinha.Informacao().LerInteiro();
  else
    TOrvoTEFResp::ProcessarTipoInterno(ALinha);
}

void TOrvoTEFDResp::SetOrdemPagamento(int32_t AValor) {
  FConteudo.GravaInformacao(899, 3, std::to_string(AValor));
  fpOrdemPagamento = AValor;
}

void TOrvoTEFDResp::SetIndiceFPG_ECF(std::string_view AValor) {
  FConteudo.GravaInformacao(899, 2, AValor);
  fpIndiceFPG_ECF = std::string(AValor);
}

// ---- Lists --------------------------------------------------------------------------------------

int TOrvoTEFRespostas::Add(std::unique_ptr<TOrvoTEFResp> Obj) {
  FItens.push_back(std::move(Obj));
  return Count() - 1;
}

void TOrvoTEFRespostas::Insert(int Index, std::unique_ptr<TOrvoTEFResp> Obj) {
  if (Index < 0 || Index > Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
  FItens.insert(FItens.begin() + Index, std::move(Obj));
}

TOrvoTEFResp& TOrvoTEFRespostas::Objects(int Index) const {
  if (Index < 0 || Index >= Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return *FItens[static_cast<size_t>(Index)];
}

void TOrvoTEFRespostas::Delete(int Index) {
  Objects(Index);
  FItens.erase(FItens.begin() + Index);
}

double TOrvoTEFRespostasPendentes::TotalPago() const {
  double soma = 0;
  for (const auto& r : FItens) soma += r->ValorTotal - r->Saque;
  return ArredondarValorTEF(soma);
}

double TOrvoTEFRespostasPendentes::TotalDesconto() const {
  double soma = 0;
  for (const auto& r : FItens) soma += r->Desconto;
  return -ArredondarValorTEF(soma);
}

double TOrvoTEFDRespostasPendentes::SaldoRestante() const {
  double soma = 0;
  for (const auto& r : FItens)
    if (const auto* d = dynamic_cast<const TOrvoTEFDResp*>(r.get()); d && d->OrdemPagamento() == 0)
      soma += r->ValorTotal - r->Saque + r->Desconto;
  return ArredondarValorTEF(SaldoAPagar - ArredondarValorTEF(soma));
}

}  // namespace orvo::tef
