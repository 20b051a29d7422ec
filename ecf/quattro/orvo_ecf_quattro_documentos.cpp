// ecf/quattro/orvo_ecf_quattro_documentos.cpp — the Quattro printer's documents: the coupon,
// non-fiscal receipts, managerial reports and linked vouchers, line feeds, readings, drawer,
// summer time and rounding, and cheques from the bank layouts.
#include <filesystem>
#include <fstream>

#include "ecf/ecf_utils.h"
#include "ecf/quattro/orvo_ecf_quattro.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {
namespace {

// The built-in cheque layouts: the bank's three digits, then the layout digits.
constexpr const char* kModelosChequeQuattro[] = {
    "00108080607071005", "00308080707061005", "00408080707071005", "00808080607061005", "02108080706071005",
    "02208080607071005", "02408080607071005", "02708080707061005", "02908120607081005", "03108080706071005",
    "03208070607081005", "03308080608071005", "03408070607071005", "03608070707061005", "03708080706071005",
    "03808110707061005", "04108070708071005", "04808080606061005", "07008080707071005", "10408080708091005",
    "15110070607071005", "15308080608061005", "18408080707071005", "20108090706061005", "21408080808081005",
    "23008080805091005", "23108080706081005", "23308080707061005", "23709090706071005", "24408080607071005",
    "25808100607061005", "26708080808061005", "29108060706071005", "29408080607071005", "30808080607071005",
    "32008080707081005", "34108100808081005", "34708090607081005", "35108080606081005", "35308080606061005",
    "35608110506061005", "35609100605071005", "36608090607061005", "36908090607061005", "37008070707061005",
    "37208080706081005", "37608100808081005", "38908100807081005", "39208070807071005", "39408060707091005",
    "39908080707071005", "40909090706061005", "42008070706071005", "42208080707071005", "42408100706071005",
    "47208060707081005", "47908100607061005", "48708080607071005", "48908070707071005", "49908070707071005",
    "61108080707061005", "74514070706071005", "90005050505050505",
};

std::vector<std::string> LinhasQuattro(const std::string& texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  for (size_t lf = texto.find('\n'); lf != std::string::npos; lf = texto.find('\n', inicio)) {
    std::string l = texto.substr(inicio, lf - inicio);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    linhas.push_back(l);
    inicio = lf + 1;
  }
  if (inicio < texto.size()) linhas.push_back(texto.substr(inicio));
  return linhas;
}

}  // namespace

void TOrvoECFQuattro::AbreCupom() {
  EsquecerUltimoPoucoPapel();
  const std::string documento = Consumidor().Documento();
  const std::string parametro =
      documento.empty() ? "" : TextoFixoECF(documento, 20);
  AguardaImpressao = true;
  EnviaComando("17" + parametro, 10);
  fsFechando = false;
  Consumidor().SetEnviado(!parametro.empty() && rtl::Trim(Consumidor().Nome()).empty() &&
                          rtl::Trim(Consumidor().Endereco()).empty());
}

void TOrvoECFQuattro::VendeItem(const std::string& Codigo, const std::string& Descricao,
                                const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                                double ValorDescontoAcrescimo, const std::string& Unidade,
                                const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                                int32_t) {
  if (Qtd > 9999) throw EOrvoECFCMDInvalido("Quantidade deve ser inferior a 9999.");
  if (ValorDescontoAcrescimo > 0 && DescontoAcrescimo == "A")
    throw EOrvoECFCMDInvalido("ECF " + ModeloStr() + " não permite Acréscimo por Item");
  const std::string codigo = TextoFixoECF(Codigo, 13);
  std::string descricao = CodificarPaginaDeCodigoECF(Descricao);
  if (!Unidade.empty()) descricao += " " + TextoFixoECF(Unidade, 2);
  std::string longa;
  if (DescricaoGrande && descricao.size() > 23) {
    longa = rtl::Trim(descricao.substr(23));
    if (!longa.empty()) {
      const int blocos = std::min(static_cast<int>(longa.size()) / 40 + 1, 4);
      longa = foundation::CompletarADireita(longa, 40 * blocos);
    }
  }
  descricao = foundation::CompletarADireita(descricao, 23);
  const std::string quantidade = CampoNumericoEscPonto(Qtd, 7, 3);
  const std::string preco = CampoNumericoEscPonto(ValorUnitario, 9, 3);
  const double total =
      Arredonda() ? foundation::ArredondarNBR5891(Qtd * ValorUnitario, 2)
                  : ArredondarParEscPonto(static_cast<double>(foundation::TruncarCorrigido(Qtd * ValorUnitario * 100)) / 100);
  std::string aliquota = AliquotaECF;
  AchaICMSAliquota(aliquota);
  EnviaComando("01" + codigo + quantidade + preco + std::string(12, ' ') + "~" + descricao + aliquota + longa);
  fsFechando = false;
  if (ValorDescontoAcrescimo > 0) {
    const double desconto = TipoDescontoAcrescimo == "%" ? ArredondarParEscPonto(ValorDescontoAcrescimo / 100 * total)
                                                          : ValorDescontoAcrescimo;
    EnviaComando("02" + std::string(10, ' ') + CampoNumericoEscPonto(desconto, 12));
  }
}

void TOrvoECFQuattro::CancelaItemVendido(int32_t NumItem) { EnviaComando("04" + NumeroFixo(NumItem, 3, 0)); }

void TOrvoECFQuattro::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  if (DescontoAcrescimo < 0)
    EnviaComando("03" + std::string(10, ' ') + CampoNumericoEscPonto(-DescontoAcrescimo, 12), 3);
  else if (DescontoAcrescimo > 0)
    EnviaComando("11  0000" + CampoNumericoEscPonto(DescontoAcrescimo, 11), 3);
  fsFechando = true;
}

void TOrvoECFQuattro::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                      bool, int32_t) {
  EnviaComando("10" + CodFormaPagto + CampoNumericoEscPonto(Valor, 12) + "{" +
                   TextoCortadoECF(Observacao, 80),
               5, 5);
  fsFechando = true;
}

void TOrvoECFQuattro::FechaCupom(const std::string& Observacao, int32_t) {
  std::string rodape;
  for (const std::string& linha : LinhasQuattro(FatiarEmLinhasECF(Observacao, Colunas, 8)))
    rodape += "0" + TextoFixoECF(linha, Colunas);
  AguardaImpressao = true;
  EnviaComando("12" + rodape, 10);
  fsFechando = false;
}

void TOrvoECFQuattro::CancelaCupom(int32_t) {
  try {
    AguardaImpressao = true;
    const std::string r = EnviaComando("05", 25);
    if (r.rfind(".+", 0) == 0 && Estado() == devices::estPagamento) {
      EnviaComando("1001" + CampoNumericoEscPonto(Subtotal(), 12));
      EnviaComando("12", 10);
      EnviaComando("05", 25);
    }
  } catch (...) {
    try {
      FechaRelatorio();
    } catch (const std::exception&) {
      // The cancellation's own failure is the one raised.
    }
    throw;
  }
  FechaRelatorio();
}

void TOrvoECFQuattro::AbreNaoFiscal(const std::string&, const std::string&, const std::string&) {
  EnviaComando("19", 5);
}

void TOrvoECFQuattro::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string&) {
  EnviaComando("07" + CodCNF + CampoNumericoEscPonto(Valor, 12), 3);
}

void TOrvoECFQuattro::EfetuaPagamentoNaoFiscal(const std::string& CodFormaPagto, double Valor,
                                               const std::string& Observacao, bool) {
  EnviaComando("10" + CodFormaPagto + CampoNumericoEscPonto(Valor, 12) + "{" +
                   TextoCortadoECF(Observacao, 80),
               5, 5);
}

void TOrvoECFQuattro::FechaNaoFiscal(const std::string&, int32_t) { EnviaComando("12", 10); }

void TOrvoECFQuattro::AbreRelatorioGerencial(int32_t) {
  AguardaImpressao = true;
  EnviaComando("13S", 50);
}

void TOrvoECFQuattro::LinhaRelatorioGerencial(const std::string& Linha, int32_t) { EnviarTextoPorLinhas(Linha, "080"); }

void TOrvoECFQuattro::LinhaCupomVinculado(const std::string& Linha) { EnviarTextoPorLinhas(Linha, "080"); }

void TOrvoECFQuattro::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto, const std::string&,
                                         double) {
  const int64_t coo = ParametroEscPonto(COO, "COO", -1);
  if (coo < 0) throw rtl::EConvertError("'" + COO + "' is not a valid integer value");
  AguardaImpressao = true;
  EnviaComando("1900" + NumeroFixo(static_cast<double>(coo), 4, 0) + CodFormaPagto, 10);
}

void TOrvoECFQuattro::FechaRelatorio() {
  // What is open is read from the registers 05 (report) and 06 (receipt): a reply of no register
  // tells nothing open, and a report left open is no report closed.
  if (RegistroEscPonto("5605", ".+05", "RelatorioAberto").rfind(".+05S", 0) == 0) {
    AguardaImpressao = true;
    EnviaComando("08", 10);
  }
  if (RegistroEscPonto("5606", ".+06", "ComprovanteAberto").rfind(".+06S", 0) == 0) EnviaComando("12", 10);
}

void TOrvoECFQuattro::PulaLinhas(int32_t NumLinhas) {
  if (NumLinhas == 0) NumLinhas = LinhasEntreCupons;
  EnviaComando("089" + std::to_string(std::clamp(NumLinhas, 0, 9)));
}

void TOrvoECFQuattro::LeituraX() {
  AguardaImpressao = true;
  EnviaComando("13N", 45);
}

void TOrvoECFQuattro::LeituraXSerial(rtl::TStringList& Linhas) { LeRelatorioSerial("13|", Linhas); }

void TOrvoECFQuattro::ReducaoZ(TDateTime DataHora) {
  AguardaImpressao = true;
  EnviaComando("14N", 50);
  if (DataHora == 0) return;
  try {
    EnviaComando("35" + rtl::FormatDateTime("hhnnssddmmyy", DataHora));
  } catch (const std::exception&) {
    // The reduction is made; the clock is set at the next one.
  }
}

void TOrvoECFQuattro::AbreGaveta() { EnviaComando("21", 7); }

void TOrvoECFQuattro::MudaHorarioVerao() { MudaHorarioVerao(!HorarioVerao()); }

void TOrvoECFQuattro::MudaHorarioVerao(bool EHorarioVerao) {
  EnviaComando(std::string("36") + (EHorarioVerao ? "S" : "N"), 3);
}

void TOrvoECFQuattro::MudaArredondamento(bool Arredondar) {
  EnviaComando(std::string("5701") + (Arredondar ? "S" : "N"), 3);
  fsArredonda = ' ';
}

void TOrvoECFQuattro::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool) {
  AguardaImpressao = true;
  const int32_t dias = static_cast<int32_t>(rtl::DateOf(DataFinal) - rtl::DateOf(DataInicial));
  EnviaComando("16" + rtl::FormatDateTime("ddmmyy", DataInicial) + rtl::FormatDateTime("ddmmyy", DataFinal),
               std::max(0, dias) + 20);
}

void TOrvoECFQuattro::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool) {
  AguardaImpressao = true;
  EnviaComando("15" + NumeroFixo(ReducaoInicial, 4, 0) + NumeroFixo(ReducaoFinal, 4, 0),
               std::max(0, ReducaoFinal - ReducaoInicial) + 20);
}

void TOrvoECFQuattro::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                                 bool) {
  LeRelatorioSerial("16" + rtl::FormatDateTime("ddmmyy", DataInicial) + rtl::FormatDateTime("ddmmyy", DataFinal) + "|",
                    Linhas);
}

void TOrvoECFQuattro::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal, rtl::TStringList& Linhas,
                                                 bool) {
  LeRelatorioSerial("15" + NumeroFixo(ReducaoInicial, 4, 0) + NumeroFixo(ReducaoFinal, 4, 0) + "|", Linhas);
}

// ---- Cheques ----

void TOrvoECFQuattro::CarregarModelosCheque() {
  if (!fsArqFormato_ChequeTXT.empty() && !std::filesystem::exists(fsArqFormato_ChequeTXT)) {
    const std::string arquivo = fsArqFormato_ChequeTXT;
    fsArqFormato_ChequeTXT.clear();
    throw EOrvoECFErro("Arquivo " + arquivo + " não encontrado. Valores padrões serão utilizados.");
  }
  std::string arquivo = fsArqFormato_ChequeTXT;
  if (arquivo.empty())
    arquivo = (std::filesystem::path(PastaDados.empty() ? foundation::PastaDoPrograma() : PastaDados) /
               "Formato_cheque.txt")
                  .string();
  fsModelosCheque.clear();
  std::ifstream entrada(arquivo, std::ios::binary);
  if (entrada) {
    std::string linha;
    while (std::getline(entrada, linha)) {
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      fsModelosCheque.push_back(linha);
    }
  } else {
    fsModelosCheque.assign(std::begin(kModelosChequeQuattro), std::end(kModelosChequeQuattro));
  }
}

const std::vector<std::string>& TOrvoECFQuattro::ModelosCheque() {
  if (fsModelosCheque.empty()) CarregarModelosCheque();
  return fsModelosCheque;
}

void TOrvoECFQuattro::SetArqFormato_ChequeTXT(const std::string& AValue) {
  fsArqFormato_ChequeTXT = AValue;
  CarregarModelosCheque();
}

std::string TOrvoECFQuattro::AchaModeloBanco(const std::string& Banco) {
  const std::string codigo = foundation::PreencherComZeros(rtl::Trim(Banco), 3);
  for (const std::string& linha : ModelosCheque())
    if (linha.compare(0, 3, codigo) == 0 && linha.size() >= 3) return foundation::FiltrarDigitos(linha.substr(3));
  return "";
}

void TOrvoECFQuattro::ImprimeCheque(const std::string& Banco, double Valor, const std::string& Favorecido,
                                    const std::string& Cidade, TDateTime Data, const std::string& Observacao) {
  ModelosCheque();
  // The bank first: one that is no number is refused before any field of the cheque is sent.
  const std::string banco = NumeroFixo(static_cast<double>(ParametroEscPonto(Banco, "Banco", 1)), 3, 0);
  const std::string observacao = CodificarPaginaDeCodigoECF(Observacao);
  EnviaComando("5901" + TextoCortadoECF(Favorecido, 65));
  EnviaComando("5902" + TextoCortadoECF(Cidade, 30));
  EnviaComando("5903" + rtl::FormatDateTime("ddmmyy", Data));
  EnviaComando("5904" + CampoNumericoEscPonto(Valor, 12));
  EnviaComando("5905" + CopiaCampo(observacao, 1, 60));
  EnviaComando("5906" + CopiaCampo(observacao, 61, 60));
  EnviaComando("5907Real");
  EnviaComando("5908Reais");
  const std::string modelo = AchaModeloBanco(banco);
  AguardaImpressao = true;
  EnviaComando("5909" + banco + "S" + modelo, 30);
}

void TOrvoECFQuattro::CancelaImpressaoCheque() {
  throw EOrvoECFErro("Impressora " + ModeloStr() + " não possui comando para cancelar a impressão de cheques. \r\n" +
                     "Por favor desligue e ligue a impressora ou insira um documento.");
}

}  // namespace orvo::ecf
