#include "tef/tef_paygoweb.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "tef/orvo_tefd.h"

namespace orvo::tef {

namespace {

using O = TOrvoTEFDOperacaoMensagem;

// An amount in cents: two decimals, an exact half to the even digit, then truncated.
std::string CentavosPGWeb(double Valor) {
  return std::to_string(static_cast<int64_t>(std::trunc(ArredondarValorTEF(Valor * 100.0))));
}

}  // namespace

TOrvoTEFDPayGoWeb::TOrvoTEFDPayGoWeb(TOrvoTEFD& AOwner) : TOrvoTEFDClass(AOwner, TOrvoTEFDTipo::gpPayGoWeb, "PayGoWeb") {
  fsPGWebAPI.OnGravarLog = [this](const std::string& ALogLine, bool& Tratado) {
    GravaLog(ALogLine, false);
    Tratado = true;
  };
  fsPGWebAPI.OnExibeQRCode = [this](const std::string& Dados) { Owner().DoExibeQRCode(Dados); };
  fsPGWebAPI.OnAvaliarTransacaoPendente = [this](uint32_t& Status, const std::string& pszReqNum,
                                                 const std::string& pszLocRef, const std::string& pszExtRef,
                                                 const std::string& pszVirtMerch, const std::string& pszAuthSyst) {
    AvaliarTransacaoPendenteDaBiblioteca(Status, pszReqNum, pszLocRef, pszExtRef, pszVirtMerch, pszAuthSyst);
  };
  SetArqReq("");
  SetArqResp("");
  SetArqSTS("");
  SetArqTemp("");
  SetGPExeName("");
  auto r = std::make_unique<TOrvoTEFDRespPayGoWeb>();
  r->TipoGP = TOrvoTEFDTipo::gpPayGoWeb;
  DefinirResposta(std::move(r));
}

TOrvoTEFDPayGoWeb::~TOrvoTEFDPayGoWeb() { fsPGWebAPI.OnGravarLog = nullptr; }

void TOrvoTEFDPayGoWeb::Inicializar() {
  if (Inicializado()) return;
  fsPGWebAPI.SetSoftwareHouse(Owner().Identificacao.SoftwareHouse);
  fsPGWebAPI.SetNomeAplicacao(Owner().Identificacao.NomeAplicacao);
  fsPGWebAPI.SetVersaoAplicacao(Owner().Identificacao.VersaoAplicacao);
  fsPGWebAPI.SuportaDesconto = Owner().SuportaDesconto;
  fsPGWebAPI.SuportaSaque = Owner().SuportaSaque;
  fsPGWebAPI.ImprimeViaClienteReduzida = Owner().ImprimirViaClienteReduzida;
  fsPGWebAPI.SetInicializada(true);
  GravaLog(Name() + " Inicializado " + Name());
  VerificarTransacoesPendentesClass(true);
  MarcarInicializado(true);
}

void TOrvoTEFDPayGoWeb::DesInicializar() {
  fsPGWebAPI.SetInicializada(false);
  TOrvoTEFDClass::DesInicializar();
}

void TOrvoTEFDPayGoWeb::AtivarGP() { throw EOrvoTEFDErro("AtivarGP não se aplica a " + Name()); }

void TOrvoTEFDPayGoWeb::ExibirMensagemPinPad(const std::string& MsgPinPad) { fsPGWebAPI.ExibirMensagemPinPad(MsgPinPad); }

// ---- Requests ----------------------------------------------------------------------------------

void TOrvoTEFDPayGoWeb::FazerRequisicao(uint8_t Operacao, const std::string& Header, double Valor,
                                        std::string DocumentoVinculado, int32_t Moeda,
                                        const rtl::TStringList* ParametrosAdicionaisTransacao) {
  GravaLog("FazerRequisicao: Oper:" + PWOPERToString(Operacao) + ", Header:" + Header +
           ", Valor:" + foundation::FormatarNumeroBrasil(Valor, "0.00") + ", Documento:" + DocumentoVinculado);
  if (EhOperacaoPagamento(Header) && Owner().MultiplosCartoes()) ConfirmarTransacoesAnteriores();
  Req().SetHeader(Header);
  Req().SetDocumentoVinculado(DocumentoVinculado);
  Req().SetValorTotal(Valor);

  TOrvoTEFParametros parametros;
  if (Valor > 0) {
    parametros.SetValueInfo(PWINFO_CURREXP, "2");
    parametros.SetValueInfo(PWINFO_TOTAMNT, CentavosPGWeb(Valor));
    parametros.SetValueInfo(PWINFO_CURRENCY, std::to_string(MoedaToISO4217(static_cast<uint8_t>(Moeda))));
  }
  if (!DocumentoVinculado.empty()) parametros.SetValueInfo(PWINFO_FISCALREF, rtl::Trim(DocumentoVinculado));
  if (ParametrosAdicionaisTransacao)
    for (int i = 0; i < ParametrosAdicionaisTransacao->Count(); ++i) parametros.Add((*ParametrosAdicionaisTransacao)[i]);
  fsPGWebAPI.IniciarTransacao(Operacao, &parametros);

  Resp().Clear();
  const int32_t seq = AvancarIDSeq();
  if (DocumentoVinculado.empty()) DocumentoVinculado = std::to_string(seq);
  Resp().Conteudo().GravaInformacao(899, 100, Header);
  Resp().Conteudo().GravaInformacao(899, 101, std::to_string(seq));
  Resp().Conteudo().GravaInformacao(899, 102, DocumentoVinculado);
  Resp().TipoGP = TOrvoTEFDTipo::gpPayGoWeb;
}

bool TOrvoTEFDPayGoWeb::ContinuarRequisicao() {
  bool executada = false;
  try {
    executada = fsPGWebAPI.ExecutarTransacao();
  } catch (...) {
    CopiarDadosDaTransacao();
    throw;
  }
  CopiarDadosDaTransacao();
  return executada;
}

void TOrvoTEFDPayGoWeb::CopiarDadosDaTransacao() {
  TOrvoTEFParametros& dados = fsPGWebAPI.DadosDaTransacao();
  if (dados.Count() == 0) fsPGWebAPI.ObterDadosDaTransacao();
  for (int i = 0; i < dados.Count(); ++i) {
    std::string chave, valor;
    if (!ParseKeyValue(dados[i], chave, valor)) continue;
    int64_t codigo = -1;
    if (foundation::FiltrarDigitos(chave) != chave || !rtl::TryStrToInt64(chave, codigo) || codigo < 0) continue;
    Resp().Conteudo().GravaInformacao(codigo, 0, valor);
  }
  Resp().ViaClienteReduzida = Owner().ImprimirViaClienteReduzida;
  try {
    Resp().ConteudoToProperty();
  } catch (const foundation::EOrvoInformacaoInvalida& e) {
    // The library keeps a transaction that asks for confirmation until it is confirmed or
    // undone: one whose data do not read is undone, by the texts that name it, and the
    // operation fails with the field.
    const std::string mensagem = "Resposta do PayGo Web ilegível: " + std::string(e.what());
    GravaLog(mensagem);
    TOrvoTEFArquivo& c = Resp().Conteudo();
    auto texto = [&](uint16_t info) { return rtl::Trim(c.LeInformacao(info, 0).AsBinary()); };
    if (texto(PWINFO_CNFREQ) == "1") {
      try {
        fsPGWebAPI.FinalizarTransacao(PWCNF_REV_FISC_AUT, texto(PWINFO_REQNUM), texto(PWINFO_AUTLOCREF),
                                      texto(PWINFO_AUTEXTREF), texto(PWINFO_VIRTMERCH), texto(PWINFO_AUTHSYST));
      } catch (const std::exception& x) {
        GravaLog(std::string("Desfazimento não enviado: ") + x.what());
      }
    }
    throw EOrvoTEFDRespostaIlegivel(mensagem);
  }
}

bool TOrvoTEFDPayGoWeb::ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) {
  return RegistrarPagamentoPendente(IndiceFPG_ECF, Valor, kPerguntaErroImpressao);
}

void TOrvoTEFDPayGoWeb::ATV() {
  FazerRequisicao(static_cast<uint8_t>(OperacaoATV), "ATV", 0, "", 0);
  if (ContinuarRequisicao()) ProcessarResposta();
}

bool TOrvoTEFDPayGoWeb::ADM() {
  FazerRequisicao(static_cast<uint8_t>(OperacaoADM), "ADM", 0, "", 0);
  const bool executada = ContinuarRequisicao();
  if (executada) ProcessarResposta();
  return executada;
}

bool TOrvoTEFDPayGoWeb::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                            int32_t Moeda) {
  if (Valor != 0) ConferirValorContraSaldo(Valor);
  FazerRequisicao(static_cast<uint8_t>(OperacaoCRT), "CRT", Valor, DocumentoVinculado, Moeda);
  if (!ContinuarRequisicao()) return false;
  return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TOrvoTEFDPayGoWeb::CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                            const std::string&, char, const std::string&, rtl::TDateTime, const std::string&,
                            const std::string&, const std::string&, const std::string&, const std::string&,
                            const std::string&, const std::string&, const std::string&) {
  if (Valor != 0) ConferirValorContraSaldo(Valor);
  FazerRequisicao(static_cast<uint8_t>(OperacaoCHQ), "CHQ", Valor, DocumentoVinculado, 0);
  if (!ContinuarRequisicao()) return false;
  return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TOrvoTEFDPayGoWeb::PRE(double Valor, const std::string& DocumentoVinculado, int32_t Moeda) {
  FazerRequisicao(static_cast<uint8_t>(OperacaoPRE), "PRE", Valor, DocumentoVinculado, Moeda);
  const bool executada = ContinuarRequisicao();
  if (executada) ProcessarResposta();
  return executada;
}

bool TOrvoTEFDPayGoWeb::CNC() {
  return CNC(Resp().Rede, Resp().NSU, Resp().DataHoraTransacaoLocal, Resp().ValorTotal,
             Resp().CodigoAutorizacaoTransacao);
}

bool TOrvoTEFDPayGoWeb::CNC(const std::string& Rede, const std::string& NSU, rtl::TDateTime DataHoraTransacao,
                            double Valor, const std::string& CodigoAutorizacaoTransacao) {
  rtl::TStringList p;
  auto add = [&p](uint16_t c, const std::string& v) { p.Add(std::to_string(c) + "=" + v); };
  add(PWINFO_AUTHSYST, Rede);
  add(PWINFO_TRNORIGNSU, NSU);
  add(PWINFO_TRNORIGDATE, rtl::FormatDateTime("ddmmyy", DataHoraTransacao));
  add(PWINFO_TRNORIGTIME, rtl::FormatDateTime("hhnnss", DataHoraTransacao));
  add(PWINFO_TRNORIGAMNT, CentavosPGWeb(Valor));
  if (!CodigoAutorizacaoTransacao.empty()) {
    add(PWINFO_TRNORIGAUTH, CodigoAutorizacaoTransacao);
    add(PWINFO_TRNORIGAUTHCODE, CodigoAutorizacaoTransacao);
  }
  TOrvoTEFDResp& r = Resp();
  if (r.Rede == Rede && r.NSU == NSU && r.ValorTotal == Valor && r.DataHoraTransacaoLocal == DataHoraTransacao) {
    add(PWINFO_TRNORIGLOCREF, r.Finalizacao);
    add(PWINFO_TRNORIGREQNUM, std::to_string(r.NumeroLoteTransacao));
    for (uint16_t c : {PWINFO_CARDTYPE, PWINFO_VIRTMERCH, PWINFO_AUTMERCHID, PWINFO_FINTYPE}) {
      const std::string v = r.LeInformacao(c, 0).AsString();
      if (!rtl::Trim(v).empty()) add(c, v);
    }
  }
  FazerRequisicao(static_cast<uint8_t>(OperacaoCNC), "CNC", Valor, "", 0, &p);
  const bool executada = ContinuarRequisicao();
  if (executada) ProcessarResposta();
  return executada;
}

// ---- Confirmation and reversal -----------------------------------------------------------------

void TOrvoTEFDPayGoWeb::Finalizar(uint32_t Status, const TOrvoTEFDResp& AResp, const std::string& Rede,
                                  const std::string& NSU, const std::string& Finalizacao) {
  fsPGWebAPI.FinalizarTransacao(Status, std::to_string(AResp.NumeroLoteTransacao), Finalizacao, NSU,
                                AResp.Estabelecimento, Rede);
}

void TOrvoTEFDPayGoWeb::CNF() {
  if (Resp().Confirmar) TOrvoTEFDClass::CNF();
}

void TOrvoTEFDPayGoWeb::CNF(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao,
                            const std::string&) {
  Finalizar(PWCNF_CNF_AUTO, Resp(), Rede, NSU, Finalizacao);
}

void TOrvoTEFDPayGoWeb::NCN() {
  if (Resp().Confirmar) TOrvoTEFDClass::NCN();
}

void TOrvoTEFDPayGoWeb::NCN(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao, double,
                            const std::string&) {
  Finalizar(PWCNF_REV_FISC_AUT, Resp(), Rede, NSU, Finalizacao);
}

// ---- Document typed on the PIN-pad -------------------------------------------------------------

bool TOrvoTEFDPayGoWeb::CDP(const std::string& EntidadeCliente, std::string& Resposta) {
  Resposta.clear();
  int32_t codigo = 0;
  if (EntidadeCliente == "F") codigo = PWDPIN_DIGITE_O_CPF;
  else if (EntidadeCliente == "X") codigo = PWDPIN_DIGITE_O_TELEFONE;
  else if (EntidadeCliente == "J") codigo = PWDPIN_DIGITE_O_CNPJ;
  else if (!rtl::TryStrToInt(EntidadeCliente, codigo)) codigo = 0;
  struct Limites {
    int32_t de, ate;
    uint8_t minimo, maximo;
  };
  static constexpr Limites kLimites[] = {{1, 2, 2, 2},   {3, 4, 8, 9},   {5, 6, 10, 11}, {7, 8, 11, 11},
                                         {9, 10, 5, 11}, {11, 11, 4, 4}, {12, 12, 3, 5}, {13, 14, 14, 14}};
  const Limites* l = nullptr;
  for (const auto& k : kLimites)
    if (codigo >= k.de && codigo <= k.ate) l = &k;
  if (!l)
    throw EOrvoTEFDErro("Captura Tipo: " + EntidadeCliente + " não suportada por: TOrvoTEFDPayGoWeb");
  Resposta = fsPGWebAPI.ObterDadoPinPad(static_cast<uint16_t>(codigo), l->minimo, l->maximo, 30);
  return !Resposta.empty();
}

// ---- Pending transactions ----------------------------------------------------------------------

void TOrvoTEFDPayGoWeb::AvaliarTransacaoPendenteDaBiblioteca(uint32_t& Status, const std::string&,
                                                             const std::string&, const std::string& pszExtRef,
                                                             const std::string&, const std::string& pszAuthSyst) {
  Status = ConfirmarTransacoesPendentes() ? PWCNF_CNF_MANU_AUT : PWCNF_REV_MANU_AUT;
  if (OnAvaliarTransacaoPendente)
    OnAvaliarTransacaoPendente(Status, "Transação Pendente.\r\n" + pszAuthSyst + "\r\nNSU: " + pszExtRef, Resp());
}

void TOrvoTEFDPayGoWeb::VerificarTransacoesPendentesClass(bool) {
  Owner().RespostasPendentes().Clear();
  TOrvoTEFDRespostasPendentes confirmadas, canceladas;
  std::string nsusConfirmadas, nsusCanceladas;

  std::vector<std::string> arquivos = ArquivosDeBackup();
  // Administrative and cancellation records, and those whose confirmation was never sent, first.
  if (arquivos.size() >= 2) {
    std::vector<std::string> frente, tras;
    for (const std::string& a : arquivos) {
      TOrvoTEFDRespPayGoWeb r;
      bool adiante = false;
      try {
        r.LeArquivo(a);
        adiante = (!r.Header.empty() && std::string("CNC,ADM").find(r.Header) != std::string::npos) ||
                  !r.CNFEnviado();
      } catch (const std::exception&) {
      }
      (adiante ? frente : tras).push_back(a);
    }
    arquivos = frente;
    arquivos.insert(arquivos.end(), tras.begin(), tras.end());
  }

  for (const std::string& arquivo : arquivos) {
    std::error_code ec;
    if (!std::filesystem::exists(arquivo, ec)) continue;
    Resp().LeArquivo(arquivo);
    if (Resp().Confirmar) {
      uint32_t status = ConfirmarTransacoesPendentes() ? PWCNF_CNF_MANU_AUT : PWCNF_REV_PWR_AUT;
      if (OnAvaliarTransacaoPendente)
        OnAvaliarTransacaoPendente(
            status,
            "Transação Pendente.\r\n" + foundation::DataHoraParaTexto(Resp().DataHoraTransacaoLocal, "DD/MM/YYYY hh:nn:ss") +
                "\r\nR$ " + foundation::FormatarNumeroBrasil(Resp().ValorTotal, ",0.00") + "\r\n" + Resp().Rede +
                "\r\nNSU: " + Resp().NSU + " - Autorização: " + Resp().CodigoAutorizacaoTransacao,
            Resp());
      bool confirmada = status == PWCNF_CNF_AUTO || status == PWCNF_CNF_MANU_AUT;
      auto copia = std::make_unique<TOrvoTEFDRespPayGoWeb>();
      copia->Assign(Resp());
      copia->TipoGP = TOrvoTEFDTipo::gpPayGoWeb;
      if (!copia->CNFEnviado()) {
        Finalizar(status, *copia, copia->Rede, copia->NSU, copia->Finalizacao);
      } else if (!confirmada) {
        // Confirmed already: only a cancellation undoes it; a failed one leaves it confirmed.
        if (!CNC()) confirmada = true;
      }
      const std::string nsu = rtl::Trim(copia->NSU);
      if (!nsu.empty()) (confirmada ? nsusConfirmadas : nsusCanceladas) += copia->NSU + "\r\n";
      (confirmada ? confirmadas : canceladas).Add(std::move(copia));
    }
    std::filesystem::remove(arquivo, ec);
  }

  if (confirmadas.Count() > 0) {
    if (Owner().OnDepoisConfirmarTransacoes) Owner().OnDepoisConfirmarTransacoes(confirmadas);
    else if (!nsusConfirmadas.empty())
      Owner().DoExibeMsg(O::opmOK, "Transação TEF Confirmada.\r\nFavor reimprimir último Comprovante.\r\n" +
                                       nsusConfirmadas);
  }
  if (canceladas.Count() > 0) {
    if (Owner().OnDepoisCancelarTransacoes) Owner().OnDepoisCancelarTransacoes(canceladas);
    else if (!nsusCanceladas.empty())
      Owner().DoExibeMsg(O::opmOK, "Transação TEF Cancelada.\r\n" + nsusCanceladas);
  }
}

}  // namespace orvo::tef
