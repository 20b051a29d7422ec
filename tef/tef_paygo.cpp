#include "tef/tef_paygo.h"

#include <filesystem>

#include "foundation/util_math.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "tef/orvo_tefd.h"
#include "tef/paygo_redes.h"

namespace orvo::tef {

namespace {

constexpr const char* kArqReqPayGo = "C:\\PAYGO\\REQ\\intpos.001";
constexpr const char* kVersaoPayGo = "OrvoTEFDPayGo 1.0.2";

// A trimmed text of digits only as a number; anything else is 0.
int NumeroOuZero(std::string_view texto) {
  const std::string t = rtl::Trim(texto);
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoi(t);
}

// The lines first..first+n-1 of a field, unquoted, into the copy.
void LerVia(TOrvoTEFArquivo& AConteudo, int AIdentificacao, int ALinhas, rtl::TStringList& AVia) {
  AVia.Clear();
  for (int n = 1; n <= ALinhas; ++n) AVia.Add(SemAspas(AConteudo.LeInformacao(AIdentificacao, n).AsString()));
}

}  // namespace

TOpcoesDeAutomacao OpcoesDeAutomacaoDoComponente(const TOrvoTEFD& AOwner) {
  TOpcoesDeAutomacao o;
  o.AutoEfetuarPagamento = AOwner.AutoEfetuarPagamento();
  o.SuportaSaque = AOwner.SuportaSaque;
  o.SuportaDesconto = AOwner.SuportaDesconto;
  o.ImprimirViaClienteReduzida = AOwner.ImprimirViaClienteReduzida;
  return o;
}

int CapacidadesPayGo(const TOpcoesDeAutomacao& o) {
  if (o.AutoEfetuarPagamento) {
    if (o.SuportaSaque && !o.SuportaDesconto) return 5;
    if (o.SuportaDesconto && !o.SuportaSaque) return 6;
    return 4;
  }
  int c = 4;
  if (o.SuportaSaque) c += 1;
  if (o.SuportaDesconto) c += 2;
  if (o.SuportaViasDiferenciadas) c += o.ImprimirViaClienteReduzida ? 24 : 8;
  if (o.SuportaReajusteValor) c += 96;
  if (o.SuportaNSUEstendido) c += 128;
  return c;
}

int CapacidadesScopeGetcard(const TOpcoesDeAutomacao& o) {
  if (o.AutoEfetuarPagamento) {
    if (o.SuportaSaque && !o.SuportaDesconto) return 1;
    if (o.SuportaDesconto && !o.SuportaSaque) return 2;
    return 0;
  }
  int c = 4;
  if (o.SuportaSaque) c += 1;
  if (o.SuportaDesconto) c += 2;
  if (o.SuportaViasDiferenciadas) c += o.ImprimirViaClienteReduzida ? 24 : 8;
  return c;
}

void IncluirIdentificacaoDaAutomacao(TOrvoTEFDReq& AReq, const TOrvoTEFDIdentificacao& AId,
                                     std::string_view AVersaoInterface, int ACapacidades) {
  AReq.GravaInformacao(733, 0, AVersaoInterface);
  if (!AId.NomeAplicacao.empty()) AReq.GravaInformacao(735, 0, AId.NomeAplicacao);
  if (!AId.VersaoAplicacao.empty()) AReq.GravaInformacao(736, 0, AId.VersaoAplicacao);
  if (!AId.RegistroCertificacao.empty()) AReq.GravaInformacao(738, 0, AId.RegistroCertificacao);
  const std::string& empresa = AId.RazaoSocial.empty() ? AId.SoftwareHouse : AId.RazaoSocial;
  if (!empresa.empty()) AReq.GravaInformacao(716, 0, empresa);
  AReq.GravaInformacao(706, 0, std::to_string(ACapacidades));
}

void IncluirDataHoraDoComprovante(TOrvoTEFDReq& AReq) {
  static const char* const kComData[] = {"CRT", "CHQ", "ADM", "CNC", "CNF", "NCN"};
  if (rtl::Trim(AReq.Conteudo().LeInformacao(22, 0).AsString()).empty()) return;
  for (const char* h : kComData)
    if (AReq.Header() == h) {
      AReq.GravaInformacao(717, 0, rtl::FormatDateTime("yymmddhhnnss", AReq.DataHoraTransacaoComprovante()));
      return;
    }
}

void MapearViasECartao(TOrvoTEFDRespTXT& r) {
  TOrvoTEFArquivo& c = r.Conteudo();
  std::string vias = rtl::Trim(c.LeInformacao(737, 0).AsString());
  if (vias.empty()) vias = "3";
  const bool viaCliente = vias == "1" || vias == "3";
  const bool viaLoja = vias == "2" || vias == "3";

  if (!viaLoja) {
    r.ImagemComprovante2aVia.Clear();
  } else {
    const int n = c.LeInformacao(714, 0).LerInteiro();
    if (n > 0)
      LerVia(c, 715, n, r.ImagemComprovante2aVia);
    else
      r.ImagemComprovante2aVia.Assign(r.ImagemComprovante1aVia);
  }

  if (!viaCliente) {
    r.ImagemComprovante1aVia.Clear();
  } else {
    bool reduzida = r.ViaClienteReduzida;
    int n = c.LeInformacao(reduzida ? 710 : 712, 0).LerInteiro();
    if (n == 0) {
      reduzida = !reduzida;
      n = c.LeInformacao(reduzida ? 710 : 712, 0).LerInteiro();
    }
    if (n > 0) LerVia(c, reduzida ? 711 : 713, n, r.ImagemComprovante1aVia);
  }
  r.QtdLinhasComprovante = std::max(r.ImagemComprovante1aVia.Count(), r.ImagemComprovante2aVia.Count());

  const std::string tipo = rtl::Trim(c.LeInformacao(731, 0).AsString());
  if (!tipo.empty()) {
    r.Credito = tipo == "1";
    r.Debito = tipo == "2";
  }
  const std::string financiamento = rtl::Trim(c.LeInformacao(732, 0).AsString());
  using Op = TOrvoTEFRespTipoOperacao;
  using Parc = TOrvoTEFRespParceladoPor;
  if (financiamento == "1") {
    r.TipoOperacao = Op::opAvista;
    r.ParceladoPor = Parc::parcNenhum;
  } else if (financiamento == "2") {
    r.TipoOperacao = Op::opParcelado;
    r.ParceladoPor = Parc::parcADM;
  } else if (financiamento == "3") {
    r.TipoOperacao = Op::opParcelado;
    r.ParceladoPor = Parc::parcLoja;
  } else if (financiamento == "4" || financiamento == "5") {
    r.TipoOperacao = Op::opPreDatado;
  }
  r.NFCeSAT.Autorizacao = r.NSU;
  const std::string confirmar = rtl::Trim(c.LeInformacao(729, 0).AsString());
  if (!confirmar.empty()) r.Confirmar = confirmar == "2";
}

bool MapearValoresDaResposta(TOrvoTEFDResp& r, TOrvoTEFLinha& ALinha) {
  switch (ALinha.Identificacao()) {
    case 707: r.ValorOriginal = ALinha.Informacao().LerValor(); return true;
    case 708: r.Saque = ALinha.Informacao().LerValor(); return true;
    case 709: r.Desconto = ALinha.Informacao().LerValor(); return true;
    case 727: r.TaxaServico = ALinha.Informacao().LerValor(); return true;
    default: return false;
  }
}

// ---- The reply ----------------------------------------------------------------------------------

void TOrvoTEFDRespPayGo::ConteudoToProperty() {
  TOrvoTEFDRespTXT::ConteudoToProperty();
  MapearViasECartao(*this);
}

void TOrvoTEFDRespPayGo::ProcessarTipoInterno(TOrvoTEFLinha& ALinha) {
  if (MapearValoresDaResposta(*this, ALinha)) return;
  const std::string& texto = ALinha.Informacao().AsString();
  switch (ALinha.Identificacao()) {
    case 739: {
      CodigoRedeAutorizada = texto;
      NFCeSAT.CodCredenciadora = texto;
      // Kept lenient on purpose: the code is carried on as the text the manager wrote, and only
      // a code of digits is looked up in the network table; nothing is read as another value.
      const int codigo = NumeroOuZero(texto);
      if (codigo <= 0) break;
      if (const TOrvoTEFPayGoRede* rede = TabelaRedesPayGo().Find(codigo)) {
        NFCeSAT.Bandeira = rede->NomeTrad;
        NFCeSAT.CNPJCredenciadora = rede->CNPJ;
        NFCeSAT.CodCredenciadora = foundation::InteiroComZeros(rede->CodSATCFe, 3);
      }
      break;
    }
    case 740:
      BIN = texto;
      NFCeSAT.UltimosQuatroDigitos = texto.size() > 4 ? texto.substr(texto.size() - 4) : texto;
      break;
    case 741: NFCeSAT.DonoCartao = texto; break;
    case 747: NFCeSAT.DataExpiracao = texto; break;
    case 748:
      NomeAdministradora = texto;
      NFCeSAT.Bandeira = texto;
      break;
    default: TOrvoTEFDResp::ProcessarTipoInterno(ALinha); break;
  }
}

// ---- The manager ----------------------------------------------------------------------------------

TOrvoTEFDPayGo::TOrvoTEFDPayGo(TOrvoTEFD& AOwner) : TOrvoTEFDClassTXT(AOwner, TOrvoTEFDTipo::gpPayGo, "PagGo") {
  SetArqReq(kArqReqPayGo);
  SetArqResp("C:\\PAYGO\\RESP\\intpos.001");
  SetArqSTS("C:\\PAYGO\\RESP\\intpos.sts");
  SetArqTemp("C:\\PAYGO\\REQ\\intpos.tmp");
  SetGPExeName("");
}

void TOrvoTEFDPayGo::IncluirDadosAutomacao() {
  TOpcoesDeAutomacao o = OpcoesDeAutomacaoDoComponente(Owner());
  o.SuportaViasDiferenciadas = SuportaViasDiferenciadas;
  o.SuportaReajusteValor = SuportaReajusteValor;
  o.SuportaNSUEstendido = SuportaNSUEstendido;
  IncluirIdentificacaoDaAutomacao(Req(), Owner().Identificacao, "225", CapacidadesPayGo(o));
}

void TOrvoTEFDPayGo::FinalizarRequisicao() {
  ExigirRequisicaoIniciada();
  IncluirDataHoraDoComprovante(Req());
  const std::string& h = Req().Header();
  if (h == "CRT" || h == "ADM" || h == "CNC") Req().GravaInformacao(725, 0, kVersaoPayGo);
  TOrvoTEFDClassTXT::FinalizarRequisicao();
}

void TOrvoTEFDPayGo::ProcessarResposta() {
  SalvarArquivoBackup = Resp().Confirmar;
  TOrvoTEFDClassTXT::ProcessarResposta();
}

void TOrvoTEFDPayGo::Inicializar() {
  if (Inicializado()) return;
  auto pasta = [this](const char* nome) {
    std::error_code erro;
    return std::filesystem::is_directory(Local(nome), erro);
  };
  if (ArqReq() == kArqReqPayGo && !pasta("C:\\PAYGO\\REQ\\") && pasta("C:\\TEF_DIAL\\req\\")) {
    SetArqReq("C:\\TEF_DIAL\\req\\intpos.001");
    SetArqResp("C:\\TEF_DIAL\\resp\\intpos.001");
    SetArqSTS("C:\\TEF_DIAL\\resp\\intpos.sts");
    SetArqTemp("C:\\TEF_DIAL\\req\\intpos.tmp");
    SetGPExeName("C:\\TEF_DIAL\\tef_dial.exe");
  }
  TOrvoTEFDClassTXT::Inicializar();
}

}  // namespace orvo::tef
