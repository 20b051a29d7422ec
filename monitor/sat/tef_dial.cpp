#include "monitor/sat/tef_dial.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <thread>

#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "monitor/core/pasta_unidade_c.h"
#include "monitor/core/util_unit.h"
#include "monitor/sat/comprovante_tef.h"
#include "platform/net/wait_interrupt.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/descritor_io.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/trabalhos_adiados.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

constexpr const char* kSolicitacaoTemporaria = "SOL.TMP";
constexpr const char* kSolicitacao = "SOL.GLB";
constexpr const char* kResposta = "RESP.GLB";
constexpr const char* kImprime = "Imprime.txt";
constexpr const char* kPastaRespostaTEF = "Tef_dial/Resp/";
constexpr const char* kRespostaTEF = "Intpos.001";

constexpr int kIntervaloDeVerificacaoMs = 100;
constexpr int kEsperaDaRespostaMs = 2000;
constexpr int kEsperaDaReleituraMs = 1000;
constexpr int kVerificacoesDaImpressao = 30;
constexpr int kEsperaDaImpressaoMs = 2000;
constexpr int kLimiteParaApagarMs = 1000;

}  // namespace

std::string ValorTEF(double AValor) { return rtl::FloatToStr(AValor, rtl::BrazilianFormatSettings()); }

TTEFDial::TTEFDial(TConfiguracaoTEFDial AConfig) : Config(std::move(AConfig)) {}

tef::TTrocaDeArquivos TTEFDial::Troca() const {
  tef::TTrocaDeArquivos troca;
  troca.Config = {Config.PastaRaiz.empty() ? PastaDaUnidadeCPadrao() : Config.PastaRaiz, Config.Agora, Config.Dormir};
  return troca;
}

std::string TTEFDial::PastaRaiz() const { return Troca().PastaRaiz(); }

std::string TTEFDial::ArquivoRespostaTEF() const {
  const std::vector<std::string> achados = Encontrar(kRespostaTEF, kPastaRespostaTEF);
  return achados.empty() ? PastaRaiz() + kPastaRespostaTEF + kRespostaTEF : achados.front();
}

rtl::TDateTime TTEFDial::Agora() const { return Troca().Agora(); }

void TTEFDial::Dormir(int ms) const {
  if (!Troca().Dormir(ms)) ExigirSemParada();
}

void TTEFDial::ExigirSemParada() const {
  rtl::ThrowIfWaitsInterrupted<ETEFNaoAprovado>([this] {
    Log(std::string("TEF: ") + kEsperaTEFInterrompida);
    return kEsperaTEFInterrompida;
  });
}

void TTEFDial::Log(const std::string& ALinha) const {
  if (Config.Log) Config.Log(ALinha);
}

std::vector<std::string> TTEFDial::Encontrar(std::string_view ANome, std::string_view ASubpasta) const {
  // Every folder of the path is found whatever the case the manager gave it.
  const std::string pasta = ASubpasta.empty() ? PastaRaiz() : CaminhoNaUnidadeC(PastaRaiz(), ASubpasta) + "/";
  rtl::TStringList lista;
  foundation::ListarArquivosDaMascara(pasta + std::string(ANome), lista, true);
  // Only files: a folder of that name is nothing the manager wrote.
  std::vector<std::string> achados;
  std::error_code erro;
  for (const std::string& arquivo : lista)
    if (std::filesystem::is_regular_file(arquivo, erro)) achados.push_back(arquivo);
  return achados;
}

void TTEFDial::Apagar(std::string_view ANome, std::string_view ASubpasta) const {
  for (const std::string& arquivo : Encontrar(ANome, ASubpasta))
    foundation::ApagarArquivoComEspera(arquivo, kLimiteParaApagarMs);
}

void TTEFDial::ApagarArquivosTEF() {
  Apagar(kSolicitacao);
  Apagar(kResposta);
  Apagar(kImprime);
  Apagar(kRespostaTEF, kPastaRespostaTEF);
  PagamentosAprovados.clear();
  FalhasDosComprovantes.clear();
}

// The manager picks up "SOL.GLB" as soon as it appears: the request is written whole under the
// temporary name and then moved, so it never sees half of it.
void TTEFDial::EnviarSolicitacao(const std::string& ATexto) const {
  // No request goes to the manager once the monitor is ending.
  ExigirSemParada();
  Apagar(kSolicitacao);
  Troca().GravarERenomear(std::string("C:\\") + kSolicitacaoTemporaria, std::string("C:\\") + kSolicitacao,
                          rtl::Utf8ToCp1252(ATexto));
}

void TTEFDial::SolicitarVendaTEF(const std::string& Documento, double Valor, const std::string& Codigo) {
  EnviarSolicitacao("VENDA\r\n" + Documento + "\r\n" + ValorTEF(Valor) + "\r\n" + Codigo + "\r\nCARTAO\r\n");
}

std::string TTEFDial::PrimeiraLinhaDaResposta() const {
  const std::vector<std::string> achados = Encontrar(kResposta);
  if (achados.empty()) return "";
  const std::string texto = rtl::InputToUtf8(rtl::LoadFileBytes(achados.front()));
  return texto.substr(0, texto.find_first_of("\r\n"));
}

bool TTEFDial::AguardarRespostaTEF() {
  const rtl::TDateTime limite = rtl::IncSecond(Agora(), Config.TempoLimiteResposta);
  while (Encontrar(kResposta).empty()) {
    // The monitor is ending: the wait ends now, as the console's card payment's does.
    ExigirSemParada();
    if (Agora() >= limite) {
      Log("TEF: sem resposta do gerenciador de pagamento em " + std::to_string(Config.TempoLimiteResposta) +
          " segundos (" + kResposta + ")");
      return false;
    }
    Dormir(kIntervaloDeVerificacaoMs);
  }
  Dormir(kEsperaDaRespostaMs);
  std::string linha = rtl::Trim(PrimeiraLinhaDaResposta());
  if (linha.empty()) {
    Dormir(kEsperaDaReleituraMs);
    linha = rtl::Trim(PrimeiraLinhaDaResposta());
  }
  return rtl::Utf8UpperCase(linha) == "APROVADO";
}

bool TTEFDial::SolicitarImpressaoTEF() {
  EnviarSolicitacao("IMPTEF\r\n");
  bool impresso = false;
  for (int i = 0; i < kVerificacoesDaImpressao && !impresso; ++i) impresso = !Encontrar(kImprime).empty();
  Dormir(kEsperaDaImpressaoMs);
  return impresso;
}

void TTEFDial::TransacaoTEF(const std::string& Documento, double Valor, const std::string& Codigo,
                            bool AImprimirComprovante, const std::string& AImpressora) {
  // Once the monitor is ending no card is charged, and the manager's files stay as they are.
  ExigirSemParada();
  Apagar(kImprime);
  Apagar(kResposta);
  SolicitarVendaTEF(Documento, Valor, Codigo);
  if (!AguardarRespostaTEF()) {
    // No answer at all is no refusal of the customer's: a request still lying where it was put
    // was never picked up, so the manager is not running.
    if (Encontrar(kResposta).empty()) {
      const std::string segundos = std::to_string(Config.TempoLimiteResposta);
      const std::string motivo = Encontrar(kSolicitacao).empty()
                                     ? kGerenciadorNaoRespondeu + segundos + " segundos."
                                     : kGerenciadorInativo + segundos + " segundos.";
      Log("TEF: " + motivo);
      throw ETEFNaoAprovado(motivo);
    }
    throw ETEFNaoAprovado(kTransacaoNaoAprovada);
  }
  PagamentosAprovados.push_back({Documento, Codigo, ValorTEF(Valor)});
  Log("TEF: transacao aprovada, documento " + Documento + ", forma de pagamento " + Codigo + ", valor " +
      ValorTEF(Valor));
  SolicitarImpressaoTEF();
  TEFImpresso = true;
  if (!AImprimirComprovante) return;
  const auto falha = [](const std::string& motivo) { return "\r\nErro ao imprimir o comprovante do TEF: " + motivo; };
  // Handed to the print service after the command when it takes its prints so.
  const rtl::TTrabalhosAdiados::TGrupo grupo(falha);
  try {
    ImprimirComprovanteTEF(ArquivoRespostaTEF(), AImpressora);
  } catch (const std::exception& e) {
    Log(std::string("TEF: erro ao imprimir o comprovante: ") + e.what());
    FalhasDosComprovantes += falha(e.what());
  }
}

void TTEFDial::ExecutarPagamentosTEF(const rtl::TMemIniFile& AIni, int nCFe, const TOpcoesTEF& AOpcoes) {
  const bool noCupom = AOpcoes.ckTef && !AOpcoes.ckTefSeparado;
  const char* prefixo = noCupom ? "Pagto" : "TEF";
  // Every amount is read before the first card is charged: one that is no number ends the sale
  // with no card charged, never a charge of 0 in its place.
  struct TPagamento {
    std::string cMP;
    double valor;
  };
  std::vector<TPagamento> pagamentos;
  for (int n = 1; n <= 999; ++n) {
    // Room for any int, so the compiler sees no truncation at any optimisation level.
    char secao[24];
    std::snprintf(secao, sizeof secao, "%s%03d", prefixo, n);
    const std::string cMP = AIni.ReadString(secao, "cMP", "FIM");
    if (cMP == "FIM") break;
    const std::string texto = rtl::Trim(AIni.ReadString(secao, "vMP", ""));
    // Only the card payments are charged: in the sale's own payments, codes 03 and 04.
    const bool cobrado = !noCupom || rtl::Trim(cMP) == "03" || rtl::Trim(cMP) == "04";
    double valor = 0;
    if (!texto.empty() || cobrado) {
      try {
        valor = foundation::ConverterTextoEmFloat(texto);
      } catch (const std::exception&) {
        foundation::ErroDecimalDoIni(secao, "vMP", texto);
      }
    }
    // A card is never charged nothing or less: the amount is missing from the sale.
    if (cobrado && !(valor > 0))
      throw foundation::EOrvoException(std::string("[") + secao + "] vMP=\"" + texto +
                                       "\": o valor do pagamento com cartão deve ser maior que zero");
    pagamentos.push_back({cMP, valor});
  }
  for (const auto& [cMP, valor] : pagamentos) {
    if (!noCupom) {
      TransacaoTEF("1", valor, "03", true, AOpcoes.cbxImpressora);
      continue;
    }
    const std::string codigo = rtl::Trim(cMP);
    if (codigo == "03" || codigo == "04") TransacaoTEF(std::to_string(nCFe), valor, cMP, false, AOpcoes.cbxImpressora);
  }
}

}  // namespace orvo::monitor
