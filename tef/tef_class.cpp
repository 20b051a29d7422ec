#include "tef/tef_class.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/wait_interrupt.h"
#include "tef/orvo_tefd.h"
#include "tef/tef_banese.h"
#include "tef/tef_clidtef.h"
#include "tef/tef_paygoweb.h"
#include "tef/tef_clisitef.h"
#include "tef/tef_vespague.h"
#include "tef/tef_paygo.h"
#include "tef/tef_scope_getcard.h"
#include "tef/tef_ticketcar.h"
#include "tef/tef_txt.h"
#include "platform/rtl/erros_do_sistema.h"

extern char** environ;

namespace orvo::tef {

namespace fs = std::filesystem;
using O = TOrvoTEFDOperacaoMensagem;
using E = TOrvoTEFDOperacaoECF;

namespace {




}  // namespace

std::vector<std::string> SepararArgumentos(std::string_view texto) {
  std::vector<std::string> args;
  std::string atual;
  bool aspas = false, tem = false;
  for (char c : texto) {
    if (c == '"') {
      aspas = !aspas;
      tem = true;
    } else if ((c == ' ' || c == '\t') && !aspas) {
      if (tem) args.push_back(atual);
      atual.clear();
      tem = false;
    } else {
      atual += c;
      tem = true;
    }
  }
  if (tem) args.push_back(atual);
  return args;
}

std::string NomeDaOperacao(TOrvoTEFDOperacaoMensagem AOperacao) {
  static const char* const n[] = {"opmOK", "opmYesNo", "opmExibirMsgOperador", "opmRemoverMsgOperador",
                                  "opmExibirMsgCliente", "opmRemoverMsgCliente", "opmDestaqueVia"};
  return n[static_cast<int>(AOperacao)];
}
std::string NomeDaOperacao(TOrvoTEFDOperacaoECF AOperacao) {
  static const char* const n[] = {"opeAbreGerencial", "opeFechaGerencial", "opePulaLinhas", "opeSubTotalizaCupom",
                                  "opeFechaCupom", "opeFechaVinculado", "opeCancelaCupom", "opeImprimePagamentos"};
  return n[static_cast<int>(AOperacao)];
}
std::string NomeDaOperacao(TOrvoTEFDInfoECF AOperacao) {
  static const char* const n[] = {"ineSubTotal", "ineEstadoECF", "ineTotalAPagar"};
  return n[static_cast<int>(AOperacao)];
}
std::string NomeDaOperacao(TOrvoTEFDTipoRelatorio ATipo) {
  return ATipo == TOrvoTEFDTipoRelatorio::trGerencial ? "trGerencial" : "trVinculado";
}

std::string MascararDadosDoCartao(std::string_view ATextoDeCampos) {
  rtl::TStringList linhas;
  linhas.SetText(ATextoDeCampos);
  std::string saida;
  for (const std::string& l : linhas) {
    TOrvoTEFLinha linha;
    linha.SetLinha(l);
    std::string valor = linha.Informacao().AsString();
    const int id = linha.Identificacao(), seq = linha.Sequencia();
    // Expiry and holder: 300-001/002 of the common lines, 715-017, PayGo's 741 and 747.
    const bool oculto = (id == 300 && (seq == 1 || seq == 2)) || (id == 715 && seq == 17) ||
                        ((id == 741 || id == 747) && seq == 0);
    std::string digitos;
    for (char c : valor)
      if (c >= '0' && c <= '9') digitos += c;
    if (oculto)
      valor = std::string(valor.size(), '*');
    else if (digitos.size() >= 13 && digitos.size() <= 19 && rtl::Trim(valor).size() == digitos.size())
      valor = PANMascarado(digitos);  // a card number in clear
    else if ((id == 715 && seq == 18) || (id == 740 && seq == 0))
      valor = PANMascarado(rtl::Trim(valor));
    saida += (linha.Chave().empty() ? l : linha.Chave() + " = " + valor) + "\r\n";
  }
  return saida;
}

// ---- Construction and settings ----------------------------------------------------------------

TOrvoTEFDClass::TOrvoTEFDClass(TOrvoTEFD& AOwner, TOrvoTEFDTipo ATipo, std::string AName)
    : FOwner(AOwner), FName(std::move(AName)), fpReq(std::make_unique<TOrvoTEFDReq>()), fpTipo(ATipo) {
  fpResp = CriarResposta(ATipo);
  uint16_t h, m, s, ms;
  rtl::DecodeTime(rtl::Now(), h, m, s, ms);
  fpIDSeq = h * 3600 + m * 60 + s;
  FOwner.SetEstadoReq(TOrvoTEFDReqEstado::reqNenhum);
  FOwner.SetEstadoResp(TOrvoTEFDRespEstado::respNenhum);
}

TOrvoTEFDClass::~TOrvoTEFDClass() = default;

void TOrvoTEFDClass::SetArqReq(std::string_view AValor) { fArqReq = rtl::Trim(AValor); }
void TOrvoTEFDClass::SetArqTemp(std::string_view AValor) { fArqTmp = rtl::Trim(AValor); }
void TOrvoTEFDClass::SetArqResp(std::string_view AValor) { fArqResp = rtl::Trim(AValor); }
void TOrvoTEFDClass::SetArqSTS(std::string_view AValor) { fArqSTS = rtl::Trim(AValor); }
void TOrvoTEFDClass::SetGPExeName(std::string_view AValor) { fGPExeName = rtl::Trim(AValor); }
void TOrvoTEFDClass::SetGPParametros(std::string_view AValor) { fGPParametros = rtl::Trim(AValor); }

void TOrvoTEFDClass::SetInicializado(bool AValor) {
  if (AValor)
    Inicializar();
  else
    DesInicializar();
}

std::unique_ptr<TOrvoTEFDResp> TOrvoTEFDClass::CriarResposta(TOrvoTEFDTipo ATipo) const {
  // The library and socket managers' replies come with those managers; the others answer in
  // field-line files, read by the reply class of their manager.
  std::unique_ptr<TOrvoTEFDResp> r;
  switch (ATipo) {
    case TOrvoTEFDTipo::gpPayGo: r = std::make_unique<TOrvoTEFDRespPayGo>(); break;
    case TOrvoTEFDTipo::gpTefDialScopeGetcard: r = std::make_unique<TOrvoTEFDRespScopeGetcard>(); break;
    case TOrvoTEFDTipo::gpBanese: r = std::make_unique<TOrvoTEFDRespBanese>(); break;
    case TOrvoTEFDTipo::gpTicketCar: r = std::make_unique<TOrvoTEFDRespTicketCar>(); break;
    case TOrvoTEFDTipo::gpCliSiTef: r = std::make_unique<TOrvoTEFDRespCliSiTef>(); break;
    case TOrvoTEFDTipo::gpVeSPague: r = std::make_unique<TOrvoTEFDRespVeSPague>(); break;
    case TOrvoTEFDTipo::gpCliDTEF: r = std::make_unique<TOrvoTEFDRespCliDTEF>(); break;
    case TOrvoTEFDTipo::gpPayGoWeb: r = std::make_unique<TOrvoTEFDRespPayGoWeb>(); break;
    default: r = std::make_unique<TOrvoTEFDRespTXT>(); break;
  }
  r->TipoGP = ATipo;
  return r;
}

void TOrvoTEFDClass::DefinirResposta(std::unique_ptr<TOrvoTEFDResp> AResp) { fpResp = std::move(AResp); }

void TOrvoTEFDClass::GravaLog(const std::string& AString, bool Traduz) {
  const std::string linha = Traduz ? foundation::MostrarCaracteresDeControle(AString) : AString;
  bool tratado = false;
  if (FOwner.OnGravarLog) FOwner.OnGravarLog(FOwner.GPAtual(), linha, tratado);
  if (tratado || ArqLOG.empty()) return;
  foundation::GravarLinhaDeLog(ArqLOG, "-- " + rtl::FormatDateTime("dd/mm hh:nn:ss:zzz", FOwner.Troca.Agora()) +
                                           " - " + linha,
                               false);
}

void TOrvoTEFDClass::VerificaInicializado() const {
  if (!fpInicializado) throw EOrvoTEFDGPNaoInicializado("Gerenciador Padrão: " + FName + " não foi inicializado");
}

void TOrvoTEFDClass::ExigirRequisicaoIniciada() {
  if (fpReq->Header().empty()) throw EOrvoTEFDErro("Nenhuma Requisição Iniciada");
}

bool TOrvoTEFDClass::EhOperacaoPagamento(const std::string& AHeader) const {
  return !AHeader.empty() && std::string_view("CRT|CHQ").find(AHeader) != std::string_view::npos;
}

void TOrvoTEFDClass::ExibirMensagemPinPad(const std::string&) {
  throw EOrvoTEFDErro("ExibirMensagemPinPad não disponível para: " + FName);
}

std::string TOrvoTEFDClass::Local(const std::string& ANome) const { return FOwner.Troca.Caminho(ANome); }

bool TOrvoTEFDClass::Apagar(const std::string& ANome) const {
  if (ANome.empty()) return false;
  const std::string local = Local(ANome);
  std::error_code erro;
  // Nothing to keep: a stop does not touch the caller's result.
  if (!fs::exists(local, erro)) return false;
  // Once the program is asked to stop the exchange files stay as they are: a reply the manager
  // wrote (a charge's confirmation) is read on the next start, not lost on the way out. The stop
  // is the answer, so no caller goes on as if the file were gone.
  FOwner.Troca.ExigirSemParada();
  fs::remove(local, erro);
  return fs::exists(local, erro);
}

void TOrvoTEFDClass::ApagarEConferir(const std::string& ANome) const {
  if (Apagar(ANome)) throw EOrvoTEFArquivo("Erro ao apagar o arquivo:\r\n" + ANome);
}

void TOrvoTEFDClass::ApagarNaFalha(const std::string& ANome) const noexcept {
  try {
    Apagar(ANome);
  } catch (const std::exception&) {
    // A stop meanwhile: the file stays, and the failure being raised is the one told.
  }
}

std::vector<std::string> TOrvoTEFDClass::ArquivosDeBackup() const {
  rtl::TStringList lista;
  foundation::ListarArquivosDaMascara(foundation::PastaComBarra(FOwner.PathBackup()) + "Orvo_" + FName + "_*.tef",
                                      lista, true, foundation::OrdenacaoArquivos::PorNome);
  std::vector<std::string> arquivos;
  std::error_code erro;
  for (const std::string& a : lista)
    if (fs::is_regular_file(a, erro)) arquivos.push_back(a);
  return arquivos;
}

// ---- The file exchange -------------------------------------------------------------------------

bool TOrvoTEFDClass::Aguardar(const std::string& AArquivo, rtl::TDateTime APrazo, bool AContarRegressivo,
                              const std::function<bool()>& APronto) {
  const rtl::TDateTime inicio = FOwner.Troca.Agora();
  bool interromper = false, pronto = false;
  fpAguardandoResposta = true;
  try {
    while (true) {
      // A stop of the program ends the wait at once.
      if (!FOwner.Troca.Dormir(FOwner.EsperaSleep())) {
        GravaLog(FName + " Aguardando: " + AArquivo + ", " + kMsgEsperaTEFInterrompida);
        FOwner.Troca.ExigirSemParada();
      }
      const rtl::TDateTime agora = FOwner.Troca.Agora();
      if (FOwner.OnAguardaResp) {
        const double dias = AContarRegressivo ? APrazo - agora : agora - inicio;
        FOwner.OnAguardaResp(AArquivo, static_cast<int>(dias * 86400.0 + 1e-6), interromper);
      }
      if (APronto()) {
        pronto = true;
        break;
      }
      if (interromper || (APrazo > 0 && agora > APrazo)) break;
    }
  } catch (...) {
    fpAguardandoResposta = false;
    throw;
  }
  fpAguardandoResposta = false;
  if (FOwner.OnAguardaResp) FOwner.OnAguardaResp(AArquivo, -1, interromper);
  FInterrompido = interromper;
  return pronto;
}

void TOrvoTEFDClass::IniciarRequisicao(const std::string& AHeader, int32_t AID) {
  if (fpAguardandoResposta) throw EOrvoTEFDErro("Requisição anterior não concluida");
  // No request goes to the manager once the program is asked to stop.
  FOwner.Troca.ExigirSemParada();
  GravaLog(FName + " IniciarRequisicao: " + AHeader);
  VerificaInicializado();
  if (EhOperacaoPagamento(AHeader) && FOwner.MultiplosCartoes()) ConfirmarTransacoesAnteriores();
  if (AHeader != "ATV") VerificaAtivo();
  FOwner.SetEstadoReq(TOrvoTEFDReqEstado::reqIniciando);
  fpReq->Clear();
  fpResp->Clear();
  ApagarEConferir(fArqTmp);
  ApagarEConferir(fArqReq);
  ApagarEConferir(fArqResp);
  ApagarEConferir(fArqSTS);
  fpIDSeq = AID > 0 ? AID : fpIDSeq + 1;
  fpReq->SetHeader(AHeader);
  fpReq->SetID(fpIDSeq);
  foundation::GravarDadosEmArquivo(Local(fArqTmp), rtl::Utf8ToCp1252(fpReq->Conteudo().Conteudo().Text()), false,
                                   true, false);
}

void TOrvoTEFDClass::FinalizarRequisicao() {
  ExigirRequisicaoIniciada();
  FOwner.SetEstadoReq(TOrvoTEFDReqEstado::reqCriandoArquivo);
  if (FOwner.OnAntesFinalizarRequisicao) {
    FOwner.OnAntesFinalizarRequisicao(*fpReq);
    // The host may have edited the request's lines.
    TOrvoTEFArquivo& c = fpReq->Conteudo();
    const std::string header = c.LeInformacao(0, 0).AsString();
    if (c.AchaLinha(0, 0) >= 0 && header != fpReq->Header()) fpReq->SetHeader(header);
    const int32_t id = c.LeInformacao(1, 0).LerInteiro();
    if (id != fpReq->ID()) fpReq->SetID(id);
  }
  const std::string h = fpReq->Header();
  GravaLog(FName + " FinalizarRequisicao: " + h + ", Fechando arquivo: " + fArqTmp);
  fpReq->Conteudo().GravaInformacao(999, 999, "0");
  const std::string texto = fpReq->Conteudo().Conteudo().Text();
  if (LogDebug) GravaLog(MascararDadosDoCartao(texto));
  GravaLog(FName + " FinalizarRequisicao: " + h + ", Renomeando: " + fArqTmp + " para: " + fArqReq);
  // The manager takes the request as soon as its name appears: it is written whole under the
  // temporary name, reaches the disk, and only then is renamed; never once the program is asked
  // to stop (the steps since IniciarRequisicao may have waited).
  FOwner.Troca.ExigirSemParada();
  try {
    FOwner.Troca.GravarERenomear(fArqTmp, fArqReq, rtl::Utf8ToCp1252(texto));
  } catch (const EOrvoTEFArquivo&) {
    throw EOrvoTEFArquivo("Erro ao Renomear:\r\n" + fArqTmp + "para:" + "\r\n" + fArqReq);
  }

  FOwner.SetEstadoReq(TOrvoTEFDReqEstado::reqAguardandoResposta);
  const rtl::TDateTime prazo = rtl::IncMilliSecond(FOwner.Troca.Agora(), int64_t(EsperaSTS) * 1000);
  GravaLog(FName + " FinalizarRequisicao: " + h + ", Aguardando: " + fArqSTS);
  const bool recebido = Aguardar(fArqSTS, prazo, true, [&] { return FOwner.Troca.Existe(fArqSTS); });
  GravaLog(FName + " FinalizarRequisicao: " + h + ", Fim da Espera de: " + fArqSTS + " " +
           (recebido ? "Recebido" : "Não recebido"));
  if (!recebido) throw EOrvoTEFDGPNaoResponde("O gerenciador padrão " + FName + " não está ativo !");

  FOwner.SetEstadoReq(TOrvoTEFDReqEstado::reqConferindoResposta);
  GravaLog(FName + " FinalizarRequisicao: " + h + ", Verificando conteudo de: " + fArqSTS);
  fpResp->LeArquivo(Local(fArqSTS));
  Apagar(fArqTmp);
  Apagar(fArqSTS);
  if (!RespostaConfereComRequisicao()) {
    Apagar(fArqResp);
    fpReq->Clear();
    fpResp->Clear();
    throw EOrvoTEFDSTSInvalido("Falha na comunicação com o Gereciador Padrão: " + FName);
  }
  FOwner.SetEstadoReq(TOrvoTEFDReqEstado::reqFinalizada);
}

bool TOrvoTEFDClass::RespostaDaRequisicaoPeloTexto() {
  TOrvoTEFArquivo& c = fpResp->Conteudo();
  if (!dynamic_cast<const TOrvoTEFDRespTXT*>(fpResp.get())) return true;
  return c.LeInformacao(0, 0).AsString() == fpReq->Header() &&
         rtl::Trim(c.LeInformacao(1, 0).AsString()) == std::to_string(fpReq->ID()) && c.AchaLinha(999, 999) >= 0 &&
         !rtl::Trim(c.LeInformacao(999, 999).AsString()).empty();
}

bool TOrvoTEFDClass::DesfazerRespostaIlegivel(double AValor) {
  TOrvoTEFArquivo& c = fpResp->Conteudo();
  auto texto = [&](int id, int seq) { return rtl::Trim(c.LeInformacao(id, seq).AsString()); };
  const std::string rede = texto(10, 0), nsu = texto(12, 0), fin = texto(27, 0), doc = texto(2, 0);
  fpResp->Clear();
  if (rede.empty() && nsu.empty() && fin.empty()) {
    GravaLog(FName + " DesfazerRespostaIlegivel: resposta sem transação, nada a desfazer");
    Apagar(fArqResp);
    return true;
  }
  try {
    NCN(rede, nsu, fin, AValor, doc);
    return true;
  } catch (const std::exception& e) {
    // The reply file stays: the next start undoes the transaction it names.
    GravaLog(FName + " DesfazerRespostaIlegivel: " + e.what());
    return false;
  }
}

bool TOrvoTEFDClass::RespostaConfereComRequisicao() {
  const auto* txt = dynamic_cast<const TOrvoTEFDRespTXT*>(fpResp.get());
  if (!txt) return true;
  return txt->Header == fpReq->Header() && txt->ID == fpReq->ID() && txt->TrailerOk();
}

void TOrvoTEFDClass::LerRespostaRequisicao() {
  ExigirRequisicaoIniciada();
  fpResp->Clear();
  FRespostasDesprezadas = 0;
  const std::string h = fpReq->Header();
  if (h != "CNF" && h != "ATV" && FOwner.TecladoBloqueado()) FOwner.BloquearMouseTeclado(false);
  FOwner.SetEstadoResp(TOrvoTEFDRespEstado::respAguardandoResposta);
  // The exit runs once, whatever way the reply wait ends. The request file goes when it can: a
  // stop keeps it, and never turns a reply already read into a failure.
  bool saiu = false;
  auto aoSair = [&] {
    if (saiu) return;
    saiu = true;
    fpResp->TipoGP = fpTipo;
    FOwner.SetEstadoResp(TOrvoTEFDRespEstado::respNenhum);
    ApagarNaFalha(fArqReq);
  };
  try {
    // The reply wait is bounded: a manager that never answers leaves the transaction refused.
    const rtl::TDateTime prazo =
        FOwner.TempoLimiteResposta > 0
            ? rtl::IncMilliSecond(FOwner.Troca.Agora(), int64_t(FOwner.TempoLimiteResposta) * 1000)
            : 0;
    while (true) {
      GravaLog(FName + " LerRespostaRequisicao: " + h + ", Aguardando: " + fArqResp);
      const bool recebido = Aguardar(fArqResp, prazo, false, [&] { return FOwner.Troca.Existe(fArqResp); });
      GravaLog(FName + " LerRespostaRequisicao: " + h + ", Fim da Espera de: " + fArqResp + " " +
               (recebido ? "Recebido" : "Não recebido"));
      if (!recebido && !FInterrompido) {
        GravaLog(FName + " LerRespostaRequisicao: " + h + ", Tempo limite de resposta esgotado (" +
                 std::to_string(FOwner.TempoLimiteResposta) + " s): transação tomada como não aprovada");
        fpResp->Clear();
        break;
      }
      GravaLog(FName + " LerRespostaRequisicao: " + h + ", Verificando conteudo de: " + fArqResp);
      std::string ilegivel;
      try {
        fpResp->LeArquivo(Local(fArqResp));
      } catch (const foundation::EOrvoInformacaoInvalida& e) {
        ilegivel = e.what();
      }
      if (!ilegivel.empty() && RespostaDaRequisicaoPeloTexto()) {
        // The reply answers this request, but one of its fields does not read: the transaction
        // is undone (it may have been approved) and the operation fails with the cause.
        const double valor = fpReq->ValorTotal();
        const std::string mensagem = "Resposta do Gerenciador Padrão " + FName + " ilegível: " + ilegivel;
        GravaLog(FName + " LerRespostaRequisicao: " + h + ", " + mensagem + "\r\n" +
                 MascararDadosDoCartao(fpResp->Conteudo().Conteudo().Text()));
        // At a stop nothing more goes to the manager: the undo waits for the next start.
        FOwner.Troca.ExigirSemParada();
        aoSair();
        DesfazerRespostaIlegivel(valor);
        throw EOrvoTEFDRespostaIlegivel(mensagem);
      }
      if (!ilegivel.empty() || !RespostaConfereComRequisicao()) {
        GravaLog(FName + " LerRespostaRequisicao: " + h + ", Arquivo inválido desprezado: \"" + fArqResp + "\"\r\n" +
                 MascararDadosDoCartao(fpResp->Conteudo().Conteudo().Text()));
        fpResp->Clear();
        Apagar(fArqResp);
        ++FRespostasDesprezadas;
        if (FInterrompido) break;
        continue;
      }
      if (LogDebug) GravaLog(MascararDadosDoCartao(fpResp->Conteudo().Conteudo().Text()));
      break;
    }
  } catch (...) {
    aoSair();
    throw;
  }
  aoSair();
}

void TOrvoTEFDClass::FinalizarResposta(bool ApagarArqResp) {
  FOwner.SetEstadoResp(TOrvoTEFDRespEstado::respConcluida);
  GravaLog(FName + " FinalizarResposta: " + fpReq->Header());
  if (ApagarArqResp) ApagarEConferir(fArqResp);
  fpReq->Clear();
  fpResp->Clear();
}

// ---- Replies and backups -------------------------------------------------------------------------

void TOrvoTEFDClass::CopiarResposta(std::string& ArquivoBackup) {
  const std::string pasta = foundation::PastaSemBarra(FOwner.PathBackup());
  std::error_code erro;
  fs::create_directories(pasta, erro);
  ArquivoBackup.clear();
  // The lowest free number; past 999 there is none, and the payment must not go unrecorded.
  for (int n = 1; n <= 999 && ArquivoBackup.empty(); ++n) {
    const std::string nome = pasta + "/Orvo_" + FName + "_" + foundation::InteiroComZeros(n, 3) + ".tef";
    if (!fs::exists(nome, erro)) ArquivoBackup = nome;
  }
  if (ArquivoBackup.empty())
    throw EOrvoTEFArquivo("Não há número livre para a cópia de segurança da transação TEF em: " + pasta);
  GravaLog(FOwner.TEF().Name() + " CopiarResposta: " + fpResp->Header + " - " + std::to_string(fpResp->ID) +
           " Arq: " + ArquivoBackup);
  fpResp->Conteudo().GravarArquivo(ArquivoBackup, true);
  fpResp->SetArqBackup(ArquivoBackup);
}

void TOrvoTEFDClass::ProcessarResposta() {
  ExigirRequisicaoIniciada();
  GravaLog(FName + " ProcessarResposta: " + fpReq->Header());
  FOwner.SetEstadoResp(TOrvoTEFDRespEstado::respProcessando);
  if (fpResp->QtdLinhasComprovante > 0) {
    auto& pendentes = FOwner.RespostasPendentes();
    try {
      auto copia = CriarResposta(fpTipo);
      copia->Assign(*fpResp);
      pendentes.Add(std::move(copia));
      ImprimirRelatorio();
      if (FOwner.OnDepoisConfirmarTransacoes) FOwner.OnDepoisConfirmarTransacoes(pendentes);
    } catch (...) {
      pendentes.Clear();
      throw;
    }
    pendentes.Clear();
  } else if (!fpResp->TextoEspecialOperador.empty()) {
    FOwner.DoExibeMsg(O::opmOK, fpResp->TextoEspecialOperador);
  }
}

void TOrvoTEFDClass::ImprimirRelatorio() {
  if (fpResp->QtdLinhasComprovante <= 0) return;
  ExigirRequisicaoIniciada();
  GravaLog(FName + " ImprimirRelatorio: " + fpResp->Header);
  if (SalvarArquivoBackup) {
    std::string arq;
    CopiarResposta(arq);
  }
  // What the settlement after printing needs, before a confirmation clears the reply.
  const std::string backup = fpResp->ArqBackup();
  const bool confirmar = fpResp->Confirmar;
  const std::string rede = fpResp->Rede, nsu = fpResp->NSU, fin = fpResp->Finalizacao,
                    doc = fpResp->DocumentoVinculado;
  const double valor = fpResp->ValorTotal;
  const std::string txtOperador = fpResp->TextoEspecialOperador, txtCliente = fpResp->TextoEspecialCliente;
  rtl::TStringList via1, via2;
  via1.Assign(fpResp->ImagemComprovante1aVia);
  via2.Assign(fpResp->ImagemComprovante2aVia);

  FOwner.BloquearMouseTeclado(true);
  bool impresso = false;
  while (!impresso) {
    bool mostrou = false;
    try {
      char estado = FOwner.EstadoECF();
      if (estado != 'L') {
        if (estado == 'C') FOwner.ComandarECF(E::opeFechaVinculado);
        else if (estado == 'G' || estado == 'R') FOwner.ComandarECF(E::opeFechaGerencial);
        else if (estado == 'N' || estado == 'P' || estado == 'V') FOwner.ComandarECF(E::opeCancelaCupom);
        if (FOwner.EstadoECF() != 'L') throw EOrvoTEFDECF("ECF não está LIVRE");
      }
      const rtl::TDateTime inicio = FOwner.Troca.Agora();
      if (!txtOperador.empty()) {
        FOwner.DoExibeMsg(O::opmExibirMsgOperador, txtOperador);
        mostrou = true;
      }
      if (!txtCliente.empty()) {
        FOwner.DoExibeMsg(O::opmExibirMsgCliente, txtCliente);
        mostrou = true;
      }
      bool aberto = false;
      int ultimaVia = 0;
      for (int via = 1; via <= fpNumVias; ++via) {
        const rtl::TStringList& linhas = via == 1 ? via1 : via2;
        if (linhas.Count() == 0) continue;
        if (!aberto) {
          FOwner.ComandarECF(E::opeAbreGerencial);
          aberto = true;
        } else {
          FOwner.ComandarECF(E::opePulaLinhas);
          FOwner.DoExibeMsg(O::opmDestaqueVia, "Destaque a " + std::to_string(ultimaVia) + "ª Via");
        }
        FOwner.ECFImprimeVia(TOrvoTEFDTipoRelatorio::trGerencial, via, linhas);
        ultimaVia = via;
      }
      if (aberto) FOwner.ComandarECF(E::opeFechaGerencial);
      impresso = true;
      if (mostrou) {
        FOwner.AguardarTempoMinimoDeExibicao(inicio);
        FOwner.DoExibeMsg(O::opmRemoverMsgOperador, "");
        FOwner.DoExibeMsg(O::opmRemoverMsgCliente, "");
      }
    } catch (const EOrvoTEFDECF& e) {
      GravaLog(FName + " ImprimirRelatorio: " + e.what());
      if (mostrou) {
        FOwner.DoExibeMsg(O::opmRemoverMsgOperador, "");
        FOwner.DoExibeMsg(O::opmRemoverMsgCliente, "");
      }
      if (FOwner.DoExibeMsg(O::opmYesNo, kPerguntaErroImpressao) != kMrYes) break;
    }
  }

  // The reply is settled with its manager (confirmed after a print, undone after a failure)
  // and its backup removed; a backup that cannot be removed is tried a bounded number of times.
  std::error_code erro;
  for (int tentativa = 0; !backup.empty() && fs::exists(backup, erro); ++tentativa) {
    if (tentativa >= FOwner.TentativasPendentes) {
      FOwner.BloquearMouseTeclado(false);
      throw EOrvoTEFArquivo("Erro ao apagar o arquivo:\r\n" + backup);
    }
    if (confirmar) {
      try {
        if (impresso)
          CNF(rede, nsu, fin, doc);
        else
          NCN(rede, nsu, fin, valor, doc);
      } catch (const std::exception& e) {
        GravaLog(FName + " ImprimirRelatorio: " + e.what());
      }
    }
    fs::remove(backup, erro);
  }
  FOwner.BloquearMouseTeclado(false);
  if (!impresso) throw EOrvoTEFDECF("Impressão de Relatório Falhou");
}

bool TOrvoTEFDClass::ProcessarRespostaPagamento(const std::string& IndiceFPG_ECF, double Valor) {
  LerRespostaRequisicao();
  auto& pendentes = FOwner.RespostasPendentes();
  GravaLog(FName + " ProcessarRespostaPagamento: " + fpResp->Header + " - " + std::to_string(fpResp->ID) +
           " Indice: " + IndiceFPG_ECF + " Valor:" + FormatarValorTEF(Valor));
  const bool aprovada = fpResp->TransacaoAprovada();
  const bool cobreSaldo = Valor >= pendentes.SaldoRestante();

  if (!aprovada) {
    ProcessarEFinalizar();
    if (cobreSaldo && pendentes.Count() > 0 &&
        FOwner.DoExibeMsg(O::opmYesNo, "Gostaria de continuar a transação com outra(s) forma(s) de pagamento ?") !=
            kMrYes) {
      FOwner.ComandarECF(E::opeCancelaCupom);
      FOwner.CancelarTransacoesPendentes();
    }
    return false;
  }

  fpResp->SetIndiceFPG_ECF(IndiceFPG_ECF);
  std::string backup;
  CopiarResposta(backup);
  fpResp->ArqRespPendente = fArqResp;
  fpResp->ViaClienteReduzida = FOwner.ImprimirViaClienteReduzida;
  auto copia = CriarResposta(fpTipo);
  copia->Assign(*fpResp);
  TOrvoTEFDResp* pendente = copia.get();
  pendentes.Add(std::move(copia));

  if (FOwner.AutoEfetuarPagamento()) {
    bool registrado = false;
    try {
      const bool bloqueado = FOwner.TecladoBloqueado();
      while (!registrado) {
        FOwner.BloquearMouseTeclado(true);
        try {
          FOwner.ECFPagamento(IndiceFPG_ECF, Valor);
          pendentes.SaldoAPagar = ArredondarValorTEF(pendentes.SaldoAPagar - Valor);
          pendente->SetOrdemPagamento(pendente->Header == "CHQ" && FOwner.CHQEmGerencial ? 999 : pendentes.Count());
          registrado = true;
        } catch (const EOrvoTEFDECF&) {
          if (FOwner.DoExibeMsg(O::opmYesNo, kPerguntaErroImpressao) != kMrYes) {
            try {
              FOwner.ComandarECF(E::opeCancelaCupom);
            } catch (const std::exception&) {
            }
            break;
          }
        }
      }
      if (!bloqueado) FOwner.BloquearMouseTeclado(false);
    } catch (...) {
      FOwner.CancelarTransacoesPendentes();
      throw;
    }
    if (!registrado) {
      // The payment could not be registered in the receipt: it is undone, and the sale must
      // not take it as paid.
      FOwner.CancelarTransacoesPendentes();
      return false;
    }
  }

  FinalizarResposta(false);
  if (FOwner.AutoFinalizarCupom() && pendentes.SaldoRestante() <= 0) {
    FOwner.FinalizarCupom(false);
    FOwner.ImprimirTransacoesPendentes();
  }
  return true;
}

bool TOrvoTEFDClass::RegistrarPagamentoPendente(const std::string& IndiceFPG_ECF, double Valor,
                                                const std::string& APerguntaErroImpressao, bool AViaReduzida) {
  TOrvoTEFD& tef = Owner();
  auto& pendentes = tef.RespostasPendentes();
  Resp().SetIndiceFPG_ECF(IndiceFPG_ECF);
  std::string backup;
  CopiarResposta(backup);
  if (AViaReduzida) Resp().ViaClienteReduzida = tef.ImprimirViaClienteReduzida;
  auto copia = CriarResposta(Tipo());
  copia->Assign(Resp());
  TOrvoTEFDResp* pendente = copia.get();
  pendentes.Add(std::move(copia));

  if (tef.AutoEfetuarPagamento()) {
    bool registrado = false;
    try {
      while (!registrado) {
        try {
          tef.ECFPagamento(IndiceFPG_ECF, Valor);
          pendentes.SaldoAPagar = ArredondarValorTEF(pendentes.SaldoAPagar - Valor);
          // Its place among the receipt's payments (the reply is already in the list).
          pendente->SetOrdemPagamento(pendentes.Count());
          registrado = true;
        } catch (const EOrvoTEFDECF&) {
          if (tef.DoExibeMsg(O::opmYesNo, APerguntaErroImpressao) != kMrYes) {
            try {
              tef.ComandarECF(TOrvoTEFDOperacaoECF::opeCancelaCupom);
            } catch (const std::exception&) {
            }
            break;
          }
        }
      }
    } catch (...) {
      tef.CancelarTransacoesPendentes();
      throw;
    }
    if (!registrado) {
      // The payment could not be registered in the receipt: it is undone, and the sale must not
      // take it as paid.
      tef.CancelarTransacoesPendentes();
      return false;
    }
  }
  if (pendentes.SaldoRestante() <= 0 && tef.AutoFinalizarCupom()) {
    tef.FinalizarCupom(false);
    tef.ImprimirTransacoesPendentes();
  }
  return true;
}

void TOrvoTEFDClass::ConferirValorContraSaldo(double& Valor) {
  Valor = ArredondarValorTEF(Valor);
  if (Valor <= 0) throw EOrvoTEFDErro("Valor inválido");
  const char estado = FOwner.EstadoECF();
  if (estado != 'N' && estado != 'P' && estado != 'V')
    throw EOrvoTEFDErro("ECF deve estar em Estado de \"Venda\", \"Pagamento\" ou \"Não Fiscal\"");
  auto& pendentes = FOwner.RespostasPendentes();
  pendentes.SaldoAPagar = FOwner.InfoECFAsDouble(TOrvoTEFDInfoECF::ineSubTotal) -
                          FOwner.InfoECFAsDouble(TOrvoTEFDInfoECF::ineTotalAPagar, 0);
  const double restante = pendentes.SaldoRestante();
  if (FOwner.TrocoMaximo <= 0) {
    if (ArredondarValorTEF(Valor - restante) > 0)
      throw EOrvoTEFDErro("Operação TEF deve ser limitada ao Saldo restante a Pagar");
  } else if (ArredondarValorTEF(Valor - (restante + FOwner.TrocoMaximo)) > 0.01) {
    throw EOrvoTEFDErro("Operação TEF permite Troco Máximo de R$ " + FormatarValorTEF(FOwner.TrocoMaximo));
  }
  const int maximo = FOwner.NumeroMaximoCartoes();
  const std::string limite = "Multiplos Cartões Limitado a " + std::to_string(maximo) + " operações.";
  if (FOwner.MultiplosCartoes() && maximo > 0 && pendentes.Count() >= maximo) throw EOrvoTEFDErro(limite);
  if (dynamic_cast<const TOrvoTEFDClassTXT*>(this) && FOwner.MultiplosCartoes() && maximo > 0 &&
      ArredondarValorTEF(Valor - restante) != 0 && maximo - pendentes.Count() <= 1)
    throw EOrvoTEFDErro(limite + "\r\n" + "Esta Operação TEF deve ser igual ao Saldo a Pagar");
}

void TOrvoTEFDClass::ConfirmarTransacoesAnteriores() {
  GravaLog("ConfirmarTransacoesAnteriores");
  auto& pendentes = FOwner.RespostasPendentes();
  for (int i = 0; i < pendentes.Count(); ++i) {
    auto* r = dynamic_cast<TOrvoTEFDResp*>(&pendentes.Objects(i));
    if (!r || r->CNFEnviado() || r->TipoGP != FOwner.GPAtual() || !EhOperacaoPagamento(r->Header)) continue;
    CNF(r->Rede, r->NSU, r->Finalizacao, r->DocumentoVinculado);
    r->SetCNFEnviado(true);
    if (!r->ArqBackup().empty()) r->Conteudo().GravarArquivo(r->ArqBackup(), true);
    ApagarEConferir(r->ArqRespPendente);
  }
}

// ---- Start-up and recovery ----------------------------------------------------------------------

void TOrvoTEFDClass::Inicializar() {
  if (fpInicializado) return;
  ApagarEConferir(fArqTmp);
  ApagarEConferir(fArqReq);
  ApagarEConferir(fArqSTS);
  fpInicializado = true;
  GravaLog(FName + " Inicializado");
  if (!fArqResp.empty() && FOwner.Troca.Existe(fArqResp)) {
    // Only its status is looked at: a reply whose other fields do not read is undone below.
    fpResp->Clear();
    fpResp->Conteudo().LeArquivo(Local(fArqResp));
    const std::string status = "|" + rtl::Utf8UpperCase(rtl::Trim(fpResp->LeInformacao(9, 0).AsString())) + "|";
    if (std::string_view("|FF|101|").find(status) != std::string_view::npos) ApagarEConferir(fArqResp);
  }
  fpResp->Clear();
  VerificarTransacoesPendentesClass(FOwner.ConfirmarAntesDosComprovantes);
  VerificaAtivo();
}

void TOrvoTEFDClass::DesInicializar() {
  fpInicializado = false;
  GravaLog(FName + " DesInicializado");
}

void TOrvoTEFDClass::VerificarTransacoesPendentesClass(bool aVerificarCupom) {
  if (!aVerificarCupom) {
    CancelarTransacoesPendentesClass();
    return;
  }
  char estado;
  try {
    estado = FOwner.EstadoECF();
  } catch (const std::exception&) {
    estado = 'O';
  }
  FOwner.SetGPAtual(fpTipo);
  if (estado == 'N' || estado == 'O' || estado == 'P' || estado == 'V')
    CancelarTransacoesPendentesClass();
  else
    ConfirmarPendentesDoBackup();
}

void TOrvoTEFDClass::ResolverPendentes(const std::vector<std::string>& AArquivos,
                                       const std::function<void(const std::string&)>& ATratar) {
  std::map<std::string, int> falhas;
  std::vector<std::string> restantes = AArquivos;
  std::error_code erro;
  while (!restantes.empty()) {
    std::vector<std::string> proximos;
    for (const std::string& arquivo : restantes) {
      if (!fs::exists(Local(arquivo), erro)) continue;
      try {
        ATratar(arquivo);
      } catch (const std::exception& e) {
        GravaLog(FName + " Transação pendente não resolvida: " + arquivo + " - " + e.what());
        // Kept, and taken again; after a few failures the operator decides, and giving up
        // leaves the file for the next start.
        if (++falhas[arquivo] >= FOwner.TentativasPendentes) {
          if (FOwner.DoExibeMsg(O::opmYesNo, "Não foi possível resolver a Transação TEF pendente:\r\n" + arquivo +
                                                  "\r\nDeseja tentar novamente ?") != kMrYes)
            throw EOrvoTEFDErro("Transação TEF pendente não resolvida, arquivo mantido: " + arquivo + "\r\n" +
                                e.what());
          falhas[arquivo] = 0;
        }
        proximos.push_back(arquivo);
      }
    }
    restantes = std::move(proximos);
  }
}

bool LerNumeroDigitado(std::string_view ATexto, double& AValor) {
  try {
    AValor = foundation::ConverterTextoEmFloat(ATexto);
  } catch (const rtl::EConvertError&) {
    return false;
  }
  return std::isfinite(AValor);
}

std::optional<double> TOrvoTEFDClass::NumeroDigitado(std::string& AResposta, const std::function<bool()>& APerguntar) {
  for (int tentativa = 1;; ++tentativa) {
    if (!APerguntar()) return std::nullopt;
    if (double valor = 0; LerNumeroDigitado(AResposta, valor)) return valor;
    const std::string aviso = "Valor digitado não é um número: \"" + rtl::Trim(AResposta) + "\"";
    GravaLog(FName + " " + aviso);
    FOwner.DoExibeMsg(O::opmOK, aviso);
    if (tentativa >= kTentativasDigitacao) return std::nullopt;
  }
}

void TOrvoTEFDClass::ConfirmarPendentesDoBackup() {
  auto& pendentes = FOwner.RespostasPendentes();
  pendentes.Clear();
  const std::vector<std::string> arquivos = ArquivosDeBackup();
  std::string nsus;
  try {
    ResolverPendentes(arquivos, [&](const std::string& arquivo) {
      fpResp->LeArquivo(arquivo);
      auto copia = CriarResposta(fpTipo);
      copia->Assign(*fpResp);
      copia->TipoGP = fpTipo;
      CNF(copia->Rede, copia->NSU, copia->Finalizacao, copia->DocumentoVinculado);
      const std::string nsu = rtl::Trim(copia->NSU);
      pendentes.Add(std::move(copia));
      if (!nsu.empty()) nsus += "NSU: " + nsu + "\r\n";
      ApagarEConferir(arquivo);
    });
    if (FOwner.OnDepoisConfirmarTransacoes && pendentes.Count() > 0) FOwner.OnDepoisConfirmarTransacoes(pendentes);
  } catch (...) {
    pendentes.Clear();
    throw;
  }
  pendentes.Clear();
  if (!arquivos.empty())
    FOwner.DoExibeMsg(O::opmOK, "Transação T.E.F. realizada com sucesso.\r\nPara reimpressão, favor solicitar o "
                                "último cupom.\r\n" +
                                    nsus + "\r\nNo caso da Cielo, utilize apenas os 6 últimos dígitos");
}

void TOrvoTEFDClass::CancelarTransacoesPendentesClass() {
  GravaLog(FName + " CancelarTransacoesPendentesClass ");
  TOrvoTEFDRespostasPendentes canceladas;

  // Unconfirmed and administrative replies first, then the confirmed payments.
  std::vector<std::string> frente, tras;
  for (const std::string& arquivo : ArquivosDeBackup()) {
    TOrvoTEFDRespTXT r;
    bool confirmada = false;
    try {
      r.LeArquivo(arquivo);
      confirmada = r.CNFEnviado() && r.Header != "CNC" && r.Header != "ADM";
    } catch (const std::exception&) {
    }
    (confirmada ? tras : frente).push_back(arquivo);
  }
  std::vector<std::string> arquivos = frente;
  arquivos.insert(arquivos.end(), tras.begin(), tras.end());
  if (!fArqResp.empty() && FOwner.Troca.Existe(fArqResp)) arquivos.push_back(fArqResp);

  const bool porRede = dynamic_cast<const TOrvoTEFDRespTXT*>(fpResp.get()) || fpTipo == TOrvoTEFDTipo::gpVeSPague;
  ResolverPendentes(arquivos, [&](const std::string& arquivo) {
    try {
      fpResp->LeArquivo(Local(arquivo));
    } catch (const foundation::EOrvoInformacaoInvalida& e) {
      // Its typed fields do not read (a cut or garbled file): it was never confirmed on such
      // a reading, and is undone by the texts that name it; kept when the undo fails.
      GravaLog(FName + " CancelarTransacoesPendentesClass: " + arquivo + " - " + e.what());
      const std::string rede = rtl::Trim(fpResp->Conteudo().LeInformacao(10, 0).AsString());
      const std::string nsu = rtl::Trim(fpResp->Conteudo().LeInformacao(12, 0).AsString());
      const std::string fin = rtl::Trim(fpResp->Conteudo().LeInformacao(27, 0).AsString());
      const std::string doc = rtl::Trim(fpResp->Conteudo().LeInformacao(2, 0).AsString());
      if (!rede.empty() || !nsu.empty() || !fin.empty()) NCN(rede, nsu, fin, 0, doc);
      Apagar(arquivo);
      return;
    }
    // A reply that names no transaction (the manager's answer to an undo just sent, one cut short)
    // has nothing to undo: an undo without its transaction is never sent, nor told.
    if (fpResp->Rede.empty() && fpResp->NSU.empty() && fpResp->Finalizacao.empty() &&
        fpResp->DocumentoVinculado.empty()) {
      GravaLog(FName + " CancelarTransacoesPendentesClass: resposta sem transação, nada a desfazer: " + arquivo);
      Apagar(arquivo);
      return;
    }
    auto copia = CriarResposta(fpTipo);
    copia->Assign(*fpResp);
    copia->TipoGP = fpTipo;
    for (int i = 0; i < canceladas.Count(); ++i) {
      const TOrvoTEFResp& c = canceladas.Objects(i);
      const bool repetida = porRede ? (c.Rede == copia->Rede && c.NSU == copia->NSU &&
                                       c.Finalizacao == copia->Finalizacao && c.ValorTotal == copia->ValorTotal)
                                    : c.DocumentoVinculado == copia->DocumentoVinculado;
      if (repetida) {
        Apagar(arquivo);
        canceladas.Add(std::move(copia));
        return;
      }
    }
    if (FOwner.OnAntesCancelarTransacao) {
      try {
        FOwner.OnAntesCancelarTransacao(*copia);
      } catch (const std::exception&) {
      }
    }
    bool cancelada = true;
    if (copia->CNFEnviado() && copia->Header != "CHQ") {
      if (!CNC()) {
        if (FOwner.DoExibeMsg(O::opmYesNo, "Não foi possível Cancelar a Transação TEF.\r\nDeseja tentar novamente ?") ==
            kMrYes)
          throw EOrvoTEFDErro("CNC nao efetuado");
        cancelada = false;
      }
    } else {
      NCN(copia->Rede, copia->NSU, copia->Finalizacao, copia->ValorTotal, copia->DocumentoVinculado);
    }
    Apagar(arquivo);
    if (cancelada) canceladas.Add(std::move(copia));
  });

  if (FOwner.OnDepoisCancelarTransacoes) FOwner.OnDepoisCancelarTransacoes(canceladas);
  if (fpTipo == TOrvoTEFDTipo::gpTefAuttar && canceladas.Count() > 0)
    FOwner.DoExibeMsg(O::opmOK, "Transação TEF não Efetuada Reter o Cupom Fiscal!");
}

void TOrvoTEFDClass::VerificaAtivo() {
  try {
    ATV();
  } catch (const EOrvoTEFDGPNaoResponde&) {
    if (!AutoAtivarGP) throw;
    FOwner.DoExibeMsg(O::opmOK, "O Gerenciador Padrão não está ativo e será ativado automaticamente!");
    AtivarGP();
    ATV();
  }
}

void TOrvoTEFDClass::AtivarGP() {
  if (fGPExeName.empty()) throw EOrvoTEFDErro("Nome do executável do Gerenciador Padrão não definido");
  VerificaInicializado();
  // Started directly, with the configured arguments and without a shell: nothing in the name
  // or the arguments is interpreted.
  const std::string programa = Local(fGPExeName);
  GravaLog(FName + " AtivarGP: " + programa);
  IniciarPrograma(programa, SepararArgumentos(fGPParametros));
  FOwner.Troca.PausarOuParar(2000);
  FOwner.RestaurarFocoAplicacao();
}

void TOrvoTEFDClass::IniciarPrograma(const std::string& APrograma, const std::vector<std::string>& AArgumentos) {
  const std::string programa = APrograma;
  std::vector<std::string> args{programa};
  args.insert(args.end(), AArgumentos.begin(), AArgumentos.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int erro = ::posix_spawn(&pid, programa.c_str(), nullptr, nullptr, argv.data(), environ);
  if (erro != 0)
    throw EOrvoTEFDErro("Não foi possível iniciar o Gerenciador Padrão: " + programa + ". " + orvo::rtl::DescricaoErroDoSistema(erro));
  // Nobody waits for the manager; a thread of its own collects it when it ends.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// ---- Operations -----------------------------------------------------------------------------------

void TOrvoTEFDClass::ProcessarEFinalizar() {
  try {
    ProcessarResposta();
  } catch (...) {
    FinalizarResposta(true);
    throw;
  }
  FinalizarResposta(true);
}

bool TOrvoTEFDClass::Fechar() {
  const bool aprovada = fpResp->TransacaoAprovada();
  ProcessarEFinalizar();
  return aprovada;
}

void TOrvoTEFDClass::Trocar() {
  IncluirDadosAutomacao();
  FinalizarRequisicao();
  LerRespostaRequisicao();
}

void TOrvoTEFDClass::ATV() {
  IniciarRequisicao("ATV");
  FinalizarRequisicao();
}

bool TOrvoTEFDClass::ADM() {
  IniciarRequisicao("ADM");
  Trocar();
  return Fechar();
}

bool TOrvoTEFDClass::TransacaoDePagamento(const std::string& AHeader, double Valor, const std::string& IndiceFPG_ECF,
                                          const std::string& DocumentoVinculado, int32_t Moeda) {
  ConferirValorContraSaldo(Valor);
  IniciarRequisicao(AHeader);
  fpReq->SetDocumentoVinculado(DocumentoVinculado);
  fpReq->SetValorTotal(Valor);
  fpReq->SetMoeda(Moeda);
  IncluirDadosAutomacao();
  FinalizarRequisicao();
  return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TOrvoTEFDClass::CRT(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                         int32_t Moeda) {
  return TransacaoDePagamento("CRT", Valor, IndiceFPG_ECF, DocumentoVinculado, Moeda);
}

bool TOrvoTEFDClass::CHQ(double Valor, const std::string& IndiceFPG_ECF, const std::string& DocumentoVinculado,
                         const std::string& CMC7, char TipoPessoa, const std::string& DocumentoPessoa,
                         rtl::TDateTime DataCheque, const std::string& Banco, const std::string& Agencia,
                         const std::string& AgenciaDC, const std::string& Conta, const std::string& ContaDC,
                         const std::string& Cheque, const std::string& ChequeDC, const std::string&) {
  ConferirValorContraSaldo(Valor);
  IniciarRequisicao("CHQ");
  fpReq->SetDocumentoVinculado(DocumentoVinculado);
  fpReq->SetValorTotal(Valor);
  fpReq->SetCMC7(CMC7);
  if (TipoPessoa != ' ') fpReq->SetTipoPessoa(TipoPessoa);
  fpReq->SetDocumentoPessoa(DocumentoPessoa);
  fpReq->SetDataCheque(DataCheque);
  fpReq->SetBanco(Banco);
  fpReq->SetAgencia(Agencia);
  fpReq->SetAgenciaDC(AgenciaDC);
  fpReq->SetConta(Conta);
  fpReq->SetContaDC(ContaDC);
  fpReq->SetCheque(Cheque);
  fpReq->SetChequeDC(ChequeDC);
  fpReq->SetMoeda(0);
  Trocar();
  // A cheque answered without a receipt still shows the manager's message; the payment is
  // then processed however that went (the reply file is still there to be read again).
  try {
    if (fpResp->QtdLinhasComprovante <= 0 && fpResp->StatusTransacao == "0") ProcessarResposta();
  } catch (...) {
    ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
    throw;
  }
  return ProcessarRespostaPagamento(IndiceFPG_ECF, Valor);
}

bool TOrvoTEFDClass::CNC() {
  auto copia = CriarResposta(fpTipo);
  copia->Assign(*fpResp);
  IniciarRequisicao("CNC");
  fpReq->SetDocumentoVinculado(copia->DocumentoVinculado);
  fpReq->SetValorTotal(copia->ValorTotal);
  fpReq->SetCMC7(copia->CMC7);
  if (copia->TipoPessoa != ' ') fpReq->SetTipoPessoa(copia->TipoPessoa);
  fpReq->SetDocumentoPessoa(copia->DocumentoPessoa);
  fpReq->SetDataCheque(copia->DataCheque);
  fpReq->SetRede(copia->Rede);
  fpReq->SetNSU(copia->NSU);
  fpReq->SetDataHoraTransacaoComprovante(copia->DataHoraTransacaoComprovante);
  fpReq->SetCodigoAutorizacaoTransacao(copia->CodigoAutorizacaoTransacao);
  fpReq->SetBanco(copia->Banco);
  fpReq->SetAgencia(copia->Agencia);
  fpReq->SetAgenciaDC(copia->AgenciaDC);
  fpReq->SetConta(copia->Conta);
  fpReq->SetContaDC(copia->ContaDC);
  fpReq->SetCheque(copia->Cheque);
  fpReq->SetChequeDC(copia->ChequeDC);
  fpReq->SetMoeda(copia->Moeda);
  Trocar();
  return Fechar();
}

bool TOrvoTEFDClass::CNC(const std::string& Rede, const std::string& NSU, rtl::TDateTime DataHoraTransacao, double Valor,
                         const std::string& CodigoAutorizacaoTransacao) {
  const std::string rede = Rede, nsu = NSU, autorizacao = CodigoAutorizacaoTransacao;
  IniciarRequisicao("CNC");
  fpReq->SetValorTotal(Valor);
  fpReq->SetRede(rede);
  fpReq->SetNSU(nsu);
  fpReq->SetDataHoraTransacaoComprovante(DataHoraTransacao);
  if (!autorizacao.empty()) fpReq->SetCodigoAutorizacaoTransacao(autorizacao);
  Trocar();
  return Fechar();
}

void TOrvoTEFDClass::CNF() {
  const std::string rede = fpResp->Rede, nsu = fpResp->NSU, fin = fpResp->Finalizacao, doc = fpResp->DocumentoVinculado;
  CNF(rede, nsu, fin, doc);
}

void TOrvoTEFDClass::CNF(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao,
                         const std::string& DocumentoVinculado) {
  EnviarLiquidacao("CNF", Rede, NSU, Finalizacao, DocumentoVinculado);
}

void TOrvoTEFDClass::EnviarLiquidacao(const std::string& AHeader, const std::string& Rede, const std::string& NSU,
                                      const std::string& Finalizacao, const std::string& DocumentoVinculado) {
  // Copies first: the arguments may be the fields of the reply the new request clears.
  const std::string rede = Rede, nsu = NSU, fin = Finalizacao, doc = DocumentoVinculado;
  IniciarRequisicao(AHeader);
  fpReq->SetDocumentoVinculado(doc);
  fpReq->SetRede(rede);
  fpReq->SetNSU(nsu);
  fpReq->SetFinalizacao(fin);
  FinalizarRequisicao();
}

void TOrvoTEFDClass::NCN() {
  const std::string rede = fpResp->Rede, nsu = fpResp->NSU, fin = fpResp->Finalizacao, doc = fpResp->DocumentoVinculado;
  NCN(rede, nsu, fin, fpResp->ValorTotal, doc);
}

void TOrvoTEFDClass::NCN(const std::string& Rede, const std::string& NSU, const std::string& Finalizacao, double Valor,
                         const std::string& DocumentoVinculado) {
  const std::string rede = Rede, nsu = NSU;
  EnviarLiquidacao("NCN", Rede, NSU, Finalizacao, DocumentoVinculado);
  if (fpTipo == TOrvoTEFDTipo::gpTefAuttar) return;
  std::string detalhes;
  if (!rede.empty()) detalhes += "Rede: " + rede + "\r\n";
  if (!nsu.empty()) detalhes += "NSU: " + nsu + "\r\n";
  if (Valor != 0) detalhes += "Valor: " + FormatarValorTEF(Valor);
  FOwner.DoExibeMsg(O::opmOK, "Última Transação TEF foi cancelada" + (detalhes.empty() ? "" : "\r\n\r\n" + detalhes));
}

bool TOrvoTEFDClass::PRE(double Valor, const std::string& DocumentoVinculado, int32_t Moeda) {
  const std::string doc = DocumentoVinculado;
  IniciarRequisicao("PRE");
  fpReq->SetDocumentoVinculado(doc);
  fpReq->SetValorTotal(Valor);
  fpReq->SetMoeda(Moeda);
  Trocar();
  return Fechar();
}

bool TOrvoTEFDClass::CDP(const std::string& EntidadeCliente, std::string& Resposta) {
  const std::string entidade = EntidadeCliente;
  IniciarRequisicao("CDP");
  fpReq->GravaInformacao(6, 0, entidade);
  IncluirDadosAutomacao();
  FinalizarRequisicao();
  bool aprovada = false;
  try {
    LerRespostaRequisicao();
    Resposta = fpResp->DocumentoPessoa;
    aprovada = fpResp->TransacaoAprovada();
  } catch (...) {
    FinalizarResposta(true);
    throw;
  }
  FinalizarResposta(true);
  return aprovada;
}

}  // namespace orvo::tef
