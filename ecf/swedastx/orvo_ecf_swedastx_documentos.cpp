// ecf/swedastx/orvo_ecf_swedastx_documentos.cpp — the Sweda STX printer's documents: the fiscal
// coupon (items, discounts and surcharges, payment, closing, cancelling), non-fiscal receipts,
// managerial reports and linked vouchers with their embedded commands, X and Z readings,
// fiscal-memory and MFD readings, the drawer, the cutter, cheques, the CMC7 reader, summer time,
// error recovery, operator and PAF identification, and the formatting and barcode tags.
#include <algorithm>
#include <chrono>
#include <thread>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "ecf/swedastx/orvo_ecf_swedastx.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"

namespace orvo::ecf {

namespace {

constexpr char kSTXDocSTX = 0x02;
constexpr char kETXDocSTX = 0x03;
// A chunk of report text the printer takes in one command.
constexpr size_t kMaximoTrechoSTX = 1190;
// How far the date of a Z reduction may stray from the printer's clock.
constexpr double kFolgaRelogioZSTX = 300.0 / 86400.0;

std::string DataSTX(TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d, rtl::BrazilianFormatSettings()); }
std::string HoraSTX(TDateTime d) { return rtl::FormatDateTime("hh:nn:ss", d, rtl::BrazilianFormatSettings()); }

std::string CortadoSTX(const std::string& t, size_t n) { return t.substr(0, std::min(n, t.size())); }

// A time-out in seconds for readings: half the span plus 30 s.
int32_t TempoLeituraSTX(int64_t inicial, int64_t final_) {
  return static_cast<int32_t>((final_ - inicial) / 2 + 30);
}

}  // namespace

// ---- Fiscal coupon ----

std::string TOrvoECFSwedaSTX::LinhaConsumidor(const std::string& Momento) {
  const TOrvoECFConsumidor& c = Consumidor();
  return "12|" + CortadoSTX(c.Documento(), 20) + "|" + CortadoSTX(c.Nome(), 30) + "|" + CortadoSTX(c.Endereco(), 79) +
         "|" + Momento;
}

void TOrvoECFSwedaSTX::AbreCupom() {
  if (!rtl::Trim(Consumidor().Documento()).empty()) {
    EnviaComando(LinhaConsumidor("0"));
    Consumidor().SetEnviado(true);
  }
  EsquecerUltimoPoucoPapel();
  AguardaImpressao = true;
  EnviaComando("01");
}

void TOrvoECFSwedaSTX::VendeItem(const std::string& Codigo, const std::string& Descricao, const std::string& AliquotaECF,
                                 double Qtd, double ValorUnitario, double ValorDescontoAcrescimo,
                                 const std::string& Unidade, const std::string& TipoDescontoAcrescimo,
                                 const std::string& DescontoAcrescimo, int32_t) {
  if (Qtd > 9999) throw EOrvoECFCMDInvalido("Quantidade deve ser inferior a 9999.");
  std::string arredonda;
  if (fsVerProtocolo > "D")
    arredonda = ArredondaItemMFD ? "|A" : "|T";
  else
    ArredondaItemMFD = false;
  std::string aliquota = AliquotaECF;
  const char primeira = aliquota.empty() ? '\0' : aliquota[0];
  if (primeira != 'F' && primeira != 'I' && primeira != 'N') {
    const TOrvoECFAliquota* a = AchaICMSIndice(aliquota);
    if (!a) throw EOrvoECFCMDInvalido("Aliquota não encontrada: " + AliquotaECF);
    aliquota = foundation::FormatarNumeroBrasil(a->Aliquota, std::string(1, a->Tipo()) + "00.00") + "%";
  }
  const std::string descricao = rtl::Trim(CortadoSTX(Descricao, DescricaoGrande ? 233 : 33));
  EnviaComando("02|" + FormataValor(DecimaisQtd(), Qtd) + "|" + rtl::Trim(CortadoSTX(Codigo, 14)) + "|" +
               FormataValor(DecimaisPreco(), ValorUnitario) + "|" + rtl::Trim(CortadoSTX(Unidade, 2)) + "|" +
               aliquota + "|" + descricao + arredonda);
  if (ValorDescontoAcrescimo > 0)
    DescontoAcrescimoItemAnterior(ValorDescontoAcrescimo, DescontoAcrescimo, TipoDescontoAcrescimo, 0);
}

void TOrvoECFSwedaSTX::DescontoAcrescimoItemAnterior(double ValorDescontoAcrescimo, const std::string& DescontoAcrescimo,
                                                     const std::string& TipoDescontoAcrescimo, int32_t NumItem) {
  std::string cmd = std::string(DescontoAcrescimo == "A" ? "03" : "04") + "|" + FormataValor(2, ValorDescontoAcrescimo);
  if (TipoDescontoAcrescimo == "%") cmd += "%";
  if (NumItem > 0) cmd += "|" + std::to_string(NumItem);
  EnviaComando(cmd);
}

void TOrvoECFSwedaSTX::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  if (DescontoAcrescimo < 0)
    EnviaComando("55|" + FormataValor(2, -DescontoAcrescimo));
  else if (DescontoAcrescimo > 0)
    EnviaComando("54|" + FormataValor(2, DescontoAcrescimo));
  EnviaComando("64");
}

void TOrvoECFSwedaSTX::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                       bool, int32_t) {
  EnviaComando("06|" + CodFormaPagto + "|" + FormataValor(2, Valor) + "|" + CortadoSTX(Observacao, 84));
}

void TOrvoECFSwedaSTX::FechaCupom(const std::string& Observacao, int32_t) {
  if (!Consumidor().Enviado() && !Consumidor().Documento().empty()) {
    EnviaComando(LinhaConsumidor("1"));
    Consumidor().SetEnviado(true);
  }
  AguardaImpressao = true;
  EnviaComando("07|" + CortadoSTX(Observacao, 800));
}

void TOrvoECFSwedaSTX::CancelaItemVendido(int32_t NumItem) { EnviaComando("05|" + std::to_string(NumItem)); }

void TOrvoECFSwedaSTX::CancelaDescontoAcrescimoItem(int32_t NumItem, const std::string& TipoAcrescimoDesconto) {
  if (NumItem > 0)
    EnviaComando("69|" + std::to_string(NumItem) + "|" + (TipoAcrescimoDesconto == "D" ? "2" : "1"));
  else
    EnviaComando("69");
}

void TOrvoECFSwedaSTX::CancelaCupom(int32_t) {
  try {
    FechaRelatorio();
  } catch (const std::exception&) {
    // A report that cannot be closed does not stop the cancelling.
  }
  const std::string l8 = RetornaInfoECF("L8");
  // The count of vouchers open: blank when none; a count that does not read cancels nothing.
  const int64_t abertos = InteiroDaResposta(CopiaCampo(l8, 3, 2), "L8");
  for (int i = 0; i < abertos; ++i) {
    try {
      FechaCupom();
    } catch (const std::exception&) {
      // The voucher may not be closable yet; "52" frees it.
    }
    EnviaComando("52", 30);
    FechaCupom();
  }
  EnviaComando("08");
}

// ---- Non-fiscal receipts ----

void TOrvoECFSwedaSTX::AbreNaoFiscal(const std::string&, const std::string&, const std::string&) { EnviaComando("20"); }

void TOrvoECFSwedaSTX::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string&) {
  const TOrvoECFComprovanteNaoFiscal* cnf = AchaCNFIndice(foundation::InteiroComZeros(rtl::StrToInt(CodCNF), 2));
  if (!cnf) throw EOrvoECFErro("Indice não encontrado!");
  EnviaComando("21|" + rtl::Trim(CodificarPaginaDeCodigoECF(cnf->Descricao)) + "|" +
               foundation::FormatarNumeroBrasil(Valor, "#0.00"));
}

void TOrvoECFSwedaSTX::SubtotalizaNaoFiscal(double DescontoAcrescimo, const std::string& MensagemRodape) {
  SubtotalizaCupom(DescontoAcrescimo, MensagemRodape);
}

void TOrvoECFSwedaSTX::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                                const std::string& Observacao, bool ImprimeVinculado) {
  EfetuaPagamento(CodFormaPagto, Valor, Observacao, ImprimeVinculado);
}

void TOrvoECFSwedaSTX::FechaNaoFiscal(const std::string& Observacao, int32_t IndiceBMP) {
  FechaCupom(Observacao, IndiceBMP);
}

void TOrvoECFSwedaSTX::CancelaNaoFiscal() { CancelaCupom(); }

void TOrvoECFSwedaSTX::NaoFiscalCompleto(const std::string& CodCNF, double Valor, const std::string& CodFormaPagto,
                                         const std::string& Obs, int32_t) {
  TOrvoECF* ecf = ComponenteECFDoDriver(this);
  if (!ecf) return TOrvoECFClass::NaoFiscalCompleto(CodCNF, Valor, CodFormaPagto, Obs);
  ecf->AbreNaoFiscal();
  try {
    ecf->RegistraItemNaoFiscal(CodCNF, Valor);
    try {
      ecf->SubtotalizaNaoFiscal(0);
      ecf->EfetuaPagamentoNaoFiscal(CodFormaPagto, Valor);
    } catch (const std::exception&) {
      // The printer may already have taken the subtotal or the payment.
    }
    ecf->FechaNaoFiscal(Obs);
  } catch (...) {
    try {
      ecf->CancelaNaoFiscal();
    } catch (const std::exception&) {
      // The first failure is the one reported.
    }
    throw;
  }
}

// ---- Reports and linked vouchers ----

void TOrvoECFSwedaSTX::AbreRelatorioGerencial(int32_t Indice) {
  const int32_t numero = Indice < 3 ? 2 : Indice;
  const std::string indice = foundation::InteiroComZeros(numero, 2);
  const TOrvoECFRelatorioGerencial* rg = AchaRGIndice(indice);
  if (!rg) throw EOrvoECFErro("Relatório Gerencial: " + indice + " não foi cadastrado.");
  AguardaImpressao = true;
  EnviaComando("43|" + CodificarPaginaDeCodigoECF(CortadoSTX(rg->Descricao, 15)));
}

void TOrvoECFSwedaSTX::LinhaRelatorioGerencial(const std::string& Linha, int32_t) {
  std::string texto = FatiarEmLinhasECF(Linha, Colunas);
  if (!Termica) {
    EnviarTextoPorLinhas(texto, "25|");
    return;
  }
  const size_t colunas = static_cast<size_t>(std::max(Colunas, 1));
  while (!texto.empty()) {
    size_t fim;
    if (texto[0] == kSTXDocSTX) {
      const size_t etx = texto.find(kETXDocSTX);
      fim = etx == std::string::npos ? texto.size() : etx + 1;
    } else {
      const size_t stx = texto.find(kSTXDocSTX);
      fim = stx == std::string::npos ? texto.size() : stx;
    }
    if (fim > kMaximoTrechoSTX) {
      const size_t lf = texto.rfind('\n', kMaximoTrechoSTX - 1);
      fim = lf == std::string::npos ? colunas : lf + 1;
    }
    const std::string trecho = texto.substr(0, fim);
    const auto quebras = static_cast<int32_t>(std::count(trecho.begin(), trecho.end(), '\n') / 4);
    AguardaImpressao = quebras > 3;
    if (trecho[0] == kSTXDocSTX) {
      const size_t tamanho = trecho.back() == kETXDocSTX ? trecho.size() - 2 : trecho.size() - 1;
      EnviaComando(trecho.substr(1, tamanho), quebras);
    } else {
      EnviaComando("25|" + trecho, quebras);
    }
    if (trecho.size() == colunas && trecho.back() != '\n' && fim < texto.size() && texto[fim] == '\n') ++fim;
    texto.erase(0, fim);
  }
}

void TOrvoECFSwedaSTX::LinhaCupomVinculado(const std::string& Linha) { LinhaRelatorioGerencial(Linha); }

void TOrvoECFSwedaSTX::AbreCupomVinculado(const std::string&, const std::string& CodFormaPagto, const std::string&,
                                          double Valor) {
  EnviaComando("50|" + CodFormaPagto + "|" + foundation::FormatarNumeroBrasil(Valor, "#0.00"));
}

void TOrvoECFSwedaSTX::FechaRelatorio() {
  if (Estado() == devices::estRelatorio) FechaCupom();
}

// ---- Readings ----

void TOrvoECFSwedaSTX::LeituraX() {
  AguardaImpressao = true;
  EnviaComando("15");
}

void TOrvoECFSwedaSTX::LinhasDaLeitura(const std::string& Resposta, rtl::TStringList& Linhas) {
  Linhas.Clear();
  Linhas.SetText(ExtraiTextoDosBlocos(Resposta));
}

void TOrvoECFSwedaSTX::LeituraXSerial(rtl::TStringList& Linhas) { LinhasDaLeitura(EnviaComando("15|TXT|CPWIN"), Linhas); }

void TOrvoECFSwedaSTX::ReducaoZ(TDateTime DataHora) {
  std::string cmd = "16";
  if (DataHora != 0) {
    const TDateTime relogio = this->DataHora();
    DataHora = std::clamp(DataHora, relogio - kFolgaRelogioZSTX, relogio + kFolgaRelogioZSTX);
    cmd += "|" + DataSTX(DataHora) + "|" + HoraSTX(DataHora);
  }
  // A document left open ("0058") is cancelled and the reduction asked once more; a second
  // refusal is the printer's answer.
  for (int tentativa = 0;; ++tentativa) {
    try {
      AguardaImpressao = true;
      EnviaComando(cmd, 30);
      return;
    } catch (const EOrvoECFErro& e) {
      if (tentativa > 0 || std::string(e.what()).find("0058") == std::string::npos) throw;
    }
    CancelaCupom();
  }
}

void TOrvoECFSwedaSTX::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada) {
  EnviaComando("17|" + std::to_string(ReducaoInicial) + "|" + std::to_string(ReducaoFinal) + "|" +
               (Simplificada ? "S" : "C"));
}

void TOrvoECFSwedaSTX::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada) {
  AguardaImpressao = true;
  EnviaComando("18|" + DataSTX(DataInicial) + "|" + DataSTX(DataFinal) + "|" + (Simplificada ? "S" : "C"));
}

void TOrvoECFSwedaSTX::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal,
                                                  rtl::TStringList& Linhas, bool Simplificada) {
  LinhasDaLeitura(EnviaComando("17|" + std::to_string(ReducaoInicial) + "|" + std::to_string(ReducaoFinal) + "|" +
                                   (Simplificada ? "S" : "C") + "|TXT|CPWIN",
                               TempoLeituraSTX(ReducaoInicial, ReducaoFinal)),
                  Linhas);
}

void TOrvoECFSwedaSTX::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                                  bool Simplificada) {
  LinhasDaLeitura(EnviaComando("18|" + DataSTX(DataInicial) + "|" + DataSTX(DataFinal) + "|" +
                                   (Simplificada ? "S" : "C") + "|TXT||CPWIN",
                               TempoLeituraSTX(static_cast<int64_t>(DataInicial), static_cast<int64_t>(DataFinal))),
                  Linhas);
}

void TOrvoECFSwedaSTX::LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                        TOrvoECFTipoDocumentoSet) {
  LinhasDaLeitura(EnviaComando("45|" + DataSTX(DataInicial) + "|" + DataSTX(DataFinal) + "|TXT|CPWIN",
                               TempoLeituraSTX(static_cast<int64_t>(DataInicial), static_cast<int64_t>(DataFinal))),
                  Linhas);
}

void TOrvoECFSwedaSTX::LeituraMFDSerial(int32_t COOInicial, int32_t COOFinal, rtl::TStringList& Linhas,
                                        TOrvoECFTipoDocumentoSet) {
  LinhasDaLeitura(EnviaComando("44|" + std::to_string(COOInicial) + "|" + std::to_string(COOFinal) + "||TXT|CPWIN",
                               TempoLeituraSTX(COOInicial, COOFinal)),
                  Linhas);
}

// ---- Other operations ----

void TOrvoECFSwedaSTX::AbreGaveta() {
  EnviaComando("11");
  PausaDoECF(200);
}

void TOrvoECFSwedaSTX::CortaPapel(bool CorteParcial) {
  std::string cmd = "62";
  if (fsVerProtocolo > "D") cmd += CorteParcial ? "|1" : "|2";
  EnviaComando(cmd);
}

void TOrvoECFSwedaSTX::ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido,
                                     const std::string& Cidade, TDateTime Data, const std::string& Observacao) {
  // No bank given is bank 1; a bank that is no number prints no cheque.
  const int64_t banco = rtl::Trim(Banco).empty() ? 1 : foundation::Inteiro64DoParametro(Banco, "Banco");
  EnviaComando("14|" + foundation::InteiroComZeros(banco, 3) + "|" + foundation::FormatarNumeroBrasil(Valor, "#0.00") +
               "|" + foundation::CompletarADireita("Real", 20) + "|" + foundation::CompletarADireita("Reais", 20) + "|" +
               foundation::CompletarADireita(Favorecido, 80) + "|" + foundation::CompletarADireita(Cidade, 30) + "|" +
               DataSTX(Data) + "|N|N|" + Observacao);
}

void TOrvoECFSwedaSTX::CancelaImpressaoCheque() { EnviaComando("47"); }

std::string TOrvoECFSwedaSTX::LeituraCMC7() {
  EnviaComando("24|1|0|1000");
  const int32_t anterior = TimeOut();
  SetTimeOut(std::max(anterior, 10));
  rtl::ScopeExit restaurar([&]() noexcept { SetTimeOut(anterior); });
  GravaLog("         Aguardando Resposta CMC7");
  fsRespostasComando.clear();
  LerResposta();
  RespostaComando = RemoveBlocosDeEstado(fsRespostasComando);
  const size_t p = RespostaComando.find("!0110");
  const size_t inicio = p == std::string::npos ? std::string::npos : p + 12;
  const size_t etx = p == std::string::npos ? std::string::npos : RespostaComando.find(kETXDocSTX, p);
  if (p == std::string::npos || etx == std::string::npos || etx < inicio + 1) {
    // No reading came. The printer's notice of a reading that failed (no character detected, one
    // not recognised, the cover opened) or its refusal is the error it is; any other reply holds
    // no line. Neither is an empty line, which would read as "no cheque".
    std::string visto;
    for (size_t ini = fsRespostasComando.find(kSTXDocSTX); ini != std::string::npos;
         ini = fsRespostasComando.find(kSTXDocSTX, ini + 1)) {
      const size_t fim = fsRespostasComando.find(kETXDocSTX, ini);
      const std::string bloco = fsRespostasComando.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
      const char tipo = bloco.size() > 4 ? bloco[4] : '\0';
      const std::string codigo = bloco.substr(std::min<size_t>(5, bloco.size()), 4);
      const int numero = codigo.size() == 4 && foundation::ContemSoDigitos(codigo) ? std::stoi(codigo) : -1;
      if ((tipo == '!' || tipo == '-') && numero > 0 && numero != 110)
        throw EOrvoECFSemResposta("Erro retornado pela Impressora: " + ModeloStr() + "\r\n\r\nErro (" + codigo + ") " +
                                  DescricaoErro(numero));
      if (!visto.empty()) visto += ' ';
      visto += bloco.size() > 2 ? bloco.substr(2) : std::string();
      if (fim == std::string::npos) break;
      ini = fim;
    }
    for (char& c : visto)
      if (static_cast<unsigned char>(c) < 0x20) c = '?';
    RespostaIlegivel("CMC7", visto);
  }
  return RespostaComando.substr(inicio, etx - 1 - inicio);
}

void TOrvoECFSwedaSTX::MudaHorarioVerao() { MudaHorarioVerao(!HorarioVerao()); }

void TOrvoECFSwedaSTX::MudaHorarioVerao(bool EHorarioVerao) { EnviaComando(std::string("35|") + (EHorarioVerao ? "S" : "N")); }

void TOrvoECFSwedaSTX::CorrigeEstadoErro(bool Reducao) {
  TOrvoECFClass::CorrigeEstadoErro(Reducao);
  if (Estado() != devices::estDesconhecido) return;
  try {
    LeituraX();
  } catch (const EOrvoECFErro& e) {
    if (std::string(e.what()).find("216") == std::string::npos) return;
    const TDateTime agora = rtl::Now();
    EnviaComando("23|" + DataSTX(agora) + "|" + HoraSTX(agora));
    TOrvoECFClass::CorrigeEstadoErro(Reducao);
  }
}

void TOrvoECFSwedaSTX::IdentificaOperador(const std::string& Nome) {
  // Through the main command path, so that the printer is known active and free and the command
  // is logged like every other.
  EnviaComando("56|" + CortadoSTX(Nome, 20));
}

void TOrvoECFSwedaSTX::IdentificaPAF(const std::string& NomeVersao, const std::string& MD5) {
  EnviaComando("39|D|" + foundation::CompletarADireita(MD5, Colunas) + foundation::CompletarADireita(NomeVersao, Colunas));
}

// ---- Tags ----

std::string TOrvoECFSwedaSTX::TraduzirTag(const std::string& ATag) {
  static const struct {
    const char* tag;
    char codigo;
  } kTags[] = {{"<e>", '\xAB'}, {"<n>", '\xA7'}, {"<s>", '\xA3'}, {"<c>", '\x41'},
               {"</e>", '\xAF'}, {"</n>", '\xAF'}, {"</s>", '\xAF'}, {"</c>", '\xAF'}};
  for (const auto& t : kTags)
    if (ATag == t.tag) return std::string{'\x16', t.codigo};
  return "";
}

std::string TOrvoECFSwedaSTX::MontaCodigoBarras(char Tipo, const std::string& Conteudo, int Largura) {
  std::string codigo = rtl::Trim(Conteudo);
  if (Largura > 0) {
    const auto largura = static_cast<size_t>(Largura);
    codigo = codigo.size() >= largura ? codigo.substr(0, largura) : std::string(largura - codigo.size(), '0') + codigo;
  }
  const devices::TOrvoECFConfigBarras* cfg = ConfigBarras();
  const int32_t altura = cfg ? cfg->Altura : 0;
  const int32_t modulo = cfg ? cfg->LarguraLinha : 0;
  const bool mostrar = cfg && cfg->MostrarCodigo;
  return std::string(1, kSTXDocSTX) + "10|" + Tipo + "|" + codigo + "|1|" +
         std::to_string(altura == 0 ? 16 : std::clamp(altura, 3, 32)) + "|" +
         std::to_string(modulo == 0 ? 2 : std::clamp(modulo, 1, 5)) + "|" + (mostrar ? "2" : "0") + "|A|0" + kETXDocSTX;
}

std::string TOrvoECFSwedaSTX::TraduzirTagBloco(const std::string& ATag, const std::string& Conteudo) {
  const bool acimaDeE = fsVerProtocolo > "E";
  if (ATag == "<ean8>") return MontaCodigoBarras('D', Conteudo, 7);
  if (ATag == "<ean13>") return MontaCodigoBarras('C', Conteudo, 12);
  if (ATag == "<inter>") return MontaCodigoBarras('F', Conteudo, 0);
  if (ATag == "<code39>") return MontaCodigoBarras('E', Conteudo, 0);
  if (ATag == "<code93>") return acimaDeE ? MontaCodigoBarras('I', Conteudo, 0) : std::string();
  if (ATag == "<code128>") return acimaDeE ? MontaCodigoBarras('J', Conteudo, 0) : std::string();
  if (ATag == "<upca>") return MontaCodigoBarras('A', Conteudo, 11);
  if (ATag == "<codabar>") return MontaCodigoBarras('G', Conteudo, 0);
  return Conteudo;
}

}  // namespace orvo::ecf
