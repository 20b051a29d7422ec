// ecf/daruma/orvo_ecf_daruma_relatorios.cpp — the Daruma driver's reports: X reading and Z
// reduction, managerial reports and linked receipts with their lines, copies and reprints, and
// the fiscal-memory and detail-memory readings, printed or returned through the serial line.
#include <algorithm>
#include <cmath>

#include "ecf/daruma/daruma_campos.h"
#include "ecf/daruma/orvo_ecf_daruma.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"

namespace orvo::ecf {

using daruma::Digitos;
using daruma::kESC;
using daruma::kFF;
using daruma::kFS;
using daruma::Posicao;

namespace {

std::string DataCurtaDaruma(TDateTime d) { return rtl::FormatDateTime("ddmmyy", d); }

int32_t DiasEntreDaruma(TDateTime a, TDateTime b) {
  return static_cast<int32_t>(std::fabs(std::floor(b) - std::floor(a)));
}

}  // namespace

std::string TOrvoECFDaruma::MontaFiltroDocumentos(TOrvoECFTipoDocumentoSet Documentos) {
  bool todos = true;
  for (int d = devices::docRZ; d <= devices::docNenhum; ++d)
    if (d != devices::docTodos && Documentos.Contains(static_cast<TOrvoECFTipoDocumento>(d))) todos = false;
  std::string filtro;
  for (int d = devices::docRZ; d <= devices::docLMF; ++d)
    filtro += todos || Documentos.Contains(static_cast<TOrvoECFTipoDocumento>(d)) ? '1' : '0';
  return filtro + std::string(13, '1');
}

void TOrvoECFDaruma::LeituraSerial(const std::string& cmd, int32_t TempoLimite, rtl::TStringList& Linhas) {
  fsEsperaFFCR = true;
  const std::string texto = RemoveComandosImpressao(EnviaComando(cmd, TempoLimite));
  Linhas.Clear();
  Linhas.SetText(texto);
}

// ---- X reading and Z reduction ----

void TOrvoECFDaruma::LeituraX() {
  fsNumCupom.clear();
  fsRet244.clear();
  AguardaImpressao = true;
  if (MFD)
    EnviaComando(std::string{kFS, 'F', '\xEB', '0'});
  else if (FamiliaFS2000())
    EnviaComando(std::string{kESC, '\xFA'}, 40);
  else
    EnviaComando(std::string{kESC, '\xCF'}, 40);
}

void TOrvoECFDaruma::LeituraXSerial(rtl::TStringList& Linhas) {
  Linhas.Clear();
  if (!MFD) return;
  fsNumCupom.clear();
  fsRet244.clear();
  LeituraSerial(std::string{kFS, 'F', '\xEB', '1'}, 10, Linhas);
}

void TOrvoECFDaruma::ReducaoZ(TDateTime DataHora) {
  if (DataHora == 0) DataHora = this->DataHora();
  ReducaoZTentando(DataHora, true);
}

void TOrvoECFDaruma::ReducaoZTentando(TDateTime DataHora, bool PodeCancelar) {
  fsNumCupom.clear();
  fsRet244.clear();
  AguardaImpressao = true;
  const std::string quando = rtl::FormatDateTime("ddmmyyhhnnss", DataHora);
  if (!MFD) {
    EnviaComando(std::string{kESC, FamiliaFS2000() ? '\xFC' : '\xD0'} + quando, 180);
    return;
  }
  try {
    EnviaComando(std::string{kFS, 'F', '\xEA'} + quando, 15);
  } catch (const std::exception& e) {
    // A coupon still open (extended error 78) is cancelled and the reduction tried once more;
    // a printer that still refuses has its failure passed on.
    if (!PodeCancelar || std::string(e.what()).find("078") == std::string::npos) throw;
    CancelaCupom();
    ReducaoZTentando(DataHora, false);
  }
}

// ---- Managerial reports and linked receipts ----

void TOrvoECFDaruma::AbreRelatorioGerencial(int32_t Indice) {
  fsNumCupom.clear();
  AguardaImpressao = true;
  if (MFD) {
    if (Indice <= 0) {
      EnviaComando(std::string{kFS, 'F', '\xE6', '0', '1'}, 5);
    } else {
      const std::string indice = Digitos(Indice, 2);
      if (!AchaRGIndice(indice)) {
        AguardaImpressao = false;
        throw EOrvoECFErro("Relatório Gerencial: " + indice + " não foi cadastrado.");
      }
      EnviaComando(std::string{kFS, 'F', '\xE6'} + indice, 5);
    }
    fsTipoRel = 'G';
  } else if (FamiliaFS2000()) {
    EnviaComando(std::string{kESC, '\xD6'}, 30);
  } else {
    EnviaComando(std::string{kESC, '\xD3'}, 30);
  }
}

void TOrvoECFDaruma::LinhaRelatorioGerencial(const std::string& Linha, int32_t IndiceBMP) {
  if (!MFD) {
    rtl::TStringList linhas;
    linhas.SetText(Linha);
    const char byte = FamiliaFS2000() ? '\xD7' : '\xD5';
    for (int i = 0; i < linhas.Count(); ++i) EnviaComando(std::string{kESC, byte} + linhas[i] + "\n");
    return;
  }
  std::string texto = FatiarEmLinhasECF(Linha, Colunas);
  const int32_t indice = VerificaIndiceBitmap(IndiceBMP, Linha);
  if (fsTipoRel != 'G' && fsTipoRel != 'V') {
    const std::string aberto = rtl::Trim(RetornaInfoECF("056"));
    fsTipoRel = aberto == "4" ? 'G' : aberto == "3" ? 'V' : ' ';
  }
  const auto colunas = static_cast<size_t>(std::max<int32_t>(Colunas, 1));
  size_t p = 0;
  while (p < texto.size()) {
    size_t tamanho = texto.size() - p;
    if (tamanho > 619) {
      const size_t lf = texto.rfind('\n', p + 618);
      tamanho = lf != std::string::npos && lf >= p ? lf - p + 1 : colunas;
    }
    std::string pedaco = texto.substr(p, tamanho);
    p += tamanho;
    const auto linhas = static_cast<int32_t>(std::count(pedaco.begin(), pedaco.end(), '\n'));
    const int32_t tempo = linhas / 4;
    if (pedaco.size() == colunas && pedaco.back() != '\n' && p < texto.size() && texto[p] == '\n') ++p;
    if (indice > 0) pedaco = std::string{kESC, 'B', static_cast<char>('0' + indice)} + pedaco;
    AguardaImpressao = tempo > 3;
    EnviaComando(std::string{kFS, 'F', fsTipoRel == 'V' ? '\xD5' : '\xE7'} + pedaco + kFF, tempo);
  }
}

void TOrvoECFDaruma::LinhaCupomVinculado(const std::string& Linha) { LinhaRelatorioGerencial(Linha, 0); }

void TOrvoECFDaruma::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto,
                                        const std::string& CodComprovanteNaoFiscal, double Valor) {
  fsNumCupom.clear();
  const std::string coo = foundation::PreencherComZeros(rtl::Trim(COO), 6);
  const std::string valor = Digitos(Valor * 100, 12);
  if (MFD) {
    std::string codigo = CodFormaPagto;
    const std::string limpo = rtl::Trim(codigo);
    const bool letras = !limpo.empty() && std::all_of(limpo.begin(), limpo.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (letras) codigo = Digitos((limpo[0] | 0x20) - 'a' + 1, 2);
    AguardaImpressao = true;
    EnviaComando(std::string{kFS, 'F', '\xD4'} + codigo + "01" + coo + valor + BlocoConsumidor());
    Consumidor().SetEnviado(true);
    fsTipoRel = 'V';
    return;
  }
  if (FamiliaFS2000()) {
    AguardaImpressao = true;
    EnviaComando(std::string{kESC, '\xD5'} + CodFormaPagto + coo + valor, 8);
    return;
  }
  // The FS-345 family names the linked-receipt type of the payment from its own tables.
  TOrvoECFFormaPagamento* fpg = AchaFPGIndice(CodFormaPagto);
  if (!fpg) throw EOrvoECFErro("Forma de Pagamento: " + CodFormaPagto + " não foi cadastrada.");
  TOrvoECFComprovanteNaoFiscal* tipo = nullptr;
  if (!CodComprovanteNaoFiscal.empty()) {
    tipo = AchaCNFVincIndice(CodComprovanteNaoFiscal);
    if (!tipo)
      throw EOrvoECFErro("Comprovante NÃO Fiscal Vinculado: " + CodComprovanteNaoFiscal + " não cadastrado.");
  } else {
    tipo = AchaCNFVincDescricao(fpg->Descricao);
    if (!tipo)
      throw EOrvoECFErro("Não existe nenhum Comprovante NÃO Fiscal Vinculado com a Descrição: " + fpg->Descricao);
  }
  AguardaImpressao = true;
  EnviaComando(std::string{kESC, '\xDB'} + tipo->Indice + fpg->Indice + coo + valor, 8);
}

void TOrvoECFDaruma::SegundaViaVinculado() {
  fsNumCupom.clear();
  EnviaComando(std::string{kFS, 'F', '\xD8'});
}

void TOrvoECFDaruma::ReimpressaoVinculado() {
  fsNumCupom.clear();
  EnviaComando(std::string{kFS, 'F', '\xD9'});
}

// ---- Fiscal-memory and detail-memory readings ----

void TOrvoECFDaruma::LeituraMemoriaFiscal(int32_t ReducaoInicial, int32_t ReducaoFinal, bool Simplificada) {
  fsNumCupom.clear();
  AguardaImpressao = true;
  const std::string faixa = Digitos(ReducaoInicial, 6) + Digitos(ReducaoFinal, 6);
  const int32_t tempo = 2 * std::abs(ReducaoFinal - ReducaoInicial) + 20;
  if (MFD)
    EnviaComando(std::string{kFS, 'F', '\xE9', Simplificada ? '2' : '3'} + faixa, tempo);
  else
    EnviaComando(std::string{kESC, FamiliaFS2000() ? '\xFB' : '\xD1', Simplificada ? 'X' : 'x'} + faixa, tempo);
}

void TOrvoECFDaruma::LeituraMemoriaFiscal(TDateTime DataInicial, TDateTime DataFinal, bool Simplificada) {
  fsNumCupom.clear();
  AguardaImpressao = true;
  const std::string faixa = DataCurtaDaruma(DataInicial) + DataCurtaDaruma(DataFinal);
  const int32_t tempo = 2 * DiasEntreDaruma(DataInicial, DataFinal) + 20;
  if (MFD)
    EnviaComando(std::string{kFS, 'F', '\xE9', Simplificada ? '2' : '3'} + faixa, tempo);
  else
    EnviaComando(std::string{kESC, FamiliaFS2000() ? '\xFB' : '\xD1', Simplificada ? 'X' : 'x'} + faixa, tempo);
}

void TOrvoECFDaruma::LeituraMemoriaFiscalSerial(int32_t ReducaoInicial, int32_t ReducaoFinal,
                                                rtl::TStringList& Linhas, bool Simplificada) {
  fsNumCupom.clear();
  const std::string faixa = Digitos(ReducaoInicial, 6) + Digitos(ReducaoFinal, 6);
  const int32_t tempo = 2 * std::abs(ReducaoFinal - ReducaoInicial) + 20;
  LeituraSerial(MFD ? std::string{kFS, 'F', '\xE9', Simplificada ? '0' : '1'} + faixa
                    : std::string{kESC, '\xD1', Simplificada ? 'S' : 's'} + faixa,
                tempo, Linhas);
}

void TOrvoECFDaruma::LeituraMemoriaFiscalSerial(TDateTime DataInicial, TDateTime DataFinal,
                                                rtl::TStringList& Linhas, bool Simplificada) {
  fsNumCupom.clear();
  const std::string faixa = DataCurtaDaruma(DataInicial) + DataCurtaDaruma(DataFinal);
  const int32_t tempo = 2 * DiasEntreDaruma(DataInicial, DataFinal) + 20;
  LeituraSerial(MFD ? std::string{kFS, 'F', '\xE9', Simplificada ? '0' : '1'} + faixa
                    : std::string{kESC, '\xD1', Simplificada ? 'S' : 's'} + faixa,
                tempo, Linhas);
}

void TOrvoECFDaruma::LeituraMFDSerial(int32_t COOInicial, int32_t COOFinal, rtl::TStringList& Linhas,
                                      TOrvoECFTipoDocumentoSet Documentos) {
  fsNumCupom.clear();
  LeituraSerial(std::string{kFS, 'R', '\xC9', '0', '2', '4'} + Digitos(COOInicial, 6) + Digitos(COOFinal, 6) + "12" +
                    MontaFiltroDocumentos(Documentos),
                5 * std::abs(COOFinal - COOInicial) + 20, Linhas);
}

void TOrvoECFDaruma::LeituraMFDSerial(TDateTime DataInicial, TDateTime DataFinal, rtl::TStringList& Linhas,
                                      TOrvoECFTipoDocumentoSet Documentos) {
  fsNumCupom.clear();
  LeituraSerial(std::string{kFS, 'R', '\xC9', '0', '2', '4'} + DataCurtaDaruma(DataInicial) +
                    DataCurtaDaruma(DataFinal) + "11" + MontaFiltroDocumentos(Documentos),
                30 * DiasEntreDaruma(DataInicial, DataFinal) + 20, Linhas);
}

}  // namespace orvo::ecf
