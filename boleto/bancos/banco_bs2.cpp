// boleto/bancos/banco_bs2.cpp — BS2: nosso número and digit, barcode free field, printed fields,
// the CNAB 400 remittance by file version and the CNAB 400 return.
#include "boleto/bancos/banco_bs2.h"

#include <filesystem>
#include <vector>

#include "boleto/bancos/banco_inter.h"
#include "boleto/bancos/tabela_motivos_inter.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::AlfanumericoMaiusculo;
using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;
using foundation::RemoverAcentuacao;

std::string data_bs2(TDateTime data) { return DataCnab(data, "ddmmyyyy"); }

}  // namespace

TOrvoBancoBS2::TOrvoBancoBS2(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBS2).Valores);
  fpCodigosMoraAceitos = "012";
  fpLayoutVersaoArquivo = 1;
}

std::string TOrvoBancoBS2::GetLocalPagamento() {
  return foundation::TextoNativo("Pagável em qualquer banco, mesmo após vencimento");
}

std::string TOrvoBancoBS2::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->CalculoPadrao();
  fpModulo->Documento = ATitulo.NossoNumero();
  fpModulo->Calcular();
  if (fpModulo->ModuloFinal() <= 1) return fpLayoutVersaoArquivo < 6 ? "1" : "0";
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoBS2::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return Copiar(ATitulo.NossoNumero(), 2, 10) + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoBS2::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "/" + cedente.CodigoCedente;
}

std::string TOrvoBancoBS2::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  return "001" +
         DigitosNoCampo(Boleto().Cedente().CodigoCedente, 10, fpNome,
                        "CodigoCedente" + DoTitulo(ATitulo)) +
         MontarCampoNossoNumero(ATitulo) + "8";
}

std::string TOrvoBancoBS2::EspecieDocToCod(const std::string& AEspecie) {
  const std::string especie = MaiusculasAscii(AEspecie);
  if (especie == "DM") return "0";
  if (especie == "DS") return "6";
  return "9";
}

std::string TOrvoBancoBS2::CodToEspecieDoc(const std::string& ACodigo) {
  switch (InteiroOuZero(ACodigo)) {
    case 0: return "DM";
    case 1: return "DS";
    default: return "OUT";
  }
}

std::string TOrvoBancoBS2::CalcularNomeArquivoRemessa() {
  TOrvoBoleto& boleto = Boleto();
  const std::string pasta = foundation::PastaComBarra(boleto.DirArqRemessa);
  if (!boleto.NomeArqRemessa.empty()) return pasta + foundation::NomeArquivoSeguro(boleto.NomeArqRemessa);
  const std::string prefixo = pasta + "BS2_REM_" + rtl::FormatDateTime("ddmmyyyy", rtl::Now()) + "_";
  std::error_code erro;
  for (int n = 0; n <= 99; ++n) {
    const std::string nome = prefixo + InteiroComZeros(n, 2) + ".rem";
    if (!std::filesystem::exists(nome, erro)) return nome;
  }
  // Every name of the day is taken: a new file must not replace one of them.
  throw EOrvoBoleto("Não há nome livre para o arquivo de remessa: de " + prefixo + "00.rem a " + prefixo +
                    "99.rem já existem.");
}

// ---- CNAB 400 remittance -----------------------------------------------------------------------

void TOrvoBancoBS2::GerarRegistroHeader400(int NumeroRemessa, rtl::TStringList& ARemessa) {
  fNumeroRemessa = NumeroRemessa;
  TOrvoBoleto& boleto = Boleto();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"),
       CampoTexto(27, 14, AlfanumericoMaiusculo(boleto.Cedente().CNPJCPF())), CampoBrancos(41, 6),
       CampoTexto(47, 30, boleto.Cedente().Nome), CampoFixo(77, NumeroNoCampo(fpNumero, 3, "número do banco")), CampoTexto(80, 15, "BS2"),
       CampoFixo(95, rtl::FormatDateTime("ddmmyyyy", data)), CampoFixo(103, std::string(9, '0')),
       CampoFixo(112, std::string(8, '0')), CampoNumero(120, 3, fpDensidadeGravacao, "densidade de gravação"), CampoBrancos(123, 164),
       CampoFixo(287, NumeroNoCampo(fpLayoutVersaoArquivo, 3, "versão do layout")), CampoBrancos(290, 100),
       CampoFixo(390, NumeroNoCampo(NumeroRemessa, 5, "NumeroRemessa")), CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoBS2::GerarRegistroHeader240(int) {
  throw EOrvoBoleto(foundation::TextoNativo("Não permitido para o layout deste banco."));
}

void TOrvoBancoBS2::LerRetorno240(rtl::TStringList&) {
  throw EOrvoBoleto(foundation::TextoNativo("Não permitido para o layout deste banco."));
}

void TOrvoBancoBS2::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const TOrvoSacadoAvalista& avalista = sacado.SacadoAvalista();
  const bool versao2 = fpLayoutVersaoArquivo >= 2;
  // A guarantor of another person type goes as a company.
  const std::string tipo_avalista = avalista.CNPJCPF.empty() ? "0" : avalista.Pessoa == pFisica ? "1" : "2";
  const int64_t multa = CentesimosArredondados(ATitulo.PercentualMulta);
  std::string tipo_sacado = "99";
  if (sacado.Pessoa == pFisica) tipo_sacado = "01";
  if (sacado.Pessoa == pJuridica) tipo_sacado = "02";

  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, std::string(10, '0')), CampoBrancos(12, 5), CampoFixo(17, tipo_avalista),
       CampoFixo(18, DocumentoCnab(avalista.CNPJCPF, 14)), CampoBrancos(32, 3), CampoTexto(35, 25, ATitulo.SeuNumero),
       CampoTexto(60, 11, MontarCampoNossoNumero(ATitulo)), CampoNumero(71, 10, cedente.CodigoCedente, "CodigoCedente"),
       CampoBrancos(81, 10), CampoFixo(91, ATitulo.MultaValorFixo ? "1" : "2"),
       CampoFixo(92, NumeroNoCampo(ATitulo.MultaValorFixo ? multa : 0, 12, "PercentualMulta")),
       CampoFixo(104, NumeroNoCampo(ATitulo.MultaValorFixo ? 0 : multa, 4, "PercentualMulta")),
       CampoNumero(108, 2, rtl::Trim(ATitulo.Carteira()), "Carteira"),
       CampoFixo(110, ATitulo.OcorrenciaOriginal().Tipo == toRemessaBaixar ? "09" : "01"),
       CampoTexto(112, 10, ATitulo.NumeroDocumento), CampoFixo(122, data_bs2(ATitulo.Vencimento())),
       CampoFixo(130, CentavosCnab(ATitulo.ValorDocumento(), 13, "ValorDocumento")), CampoBrancos(143, 5),
       CampoFixo(148, !versao2 ? "0" : cedente.ResponEmissao == tbCliEmite ? "N" : "M"),
       CampoFixo(149, EspecieDocToCod(ATitulo.EspecieDoc)), CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(151, data_bs2(ATitulo.DataDocumento)), CampoBrancos(159, 2), CampoFixo(161, "0"),
       CampoFixo(162, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 12, "ValorMoraJuros")),
       CampoFixo(174, ATitulo.ValorDesconto > Currency() ? data_bs2(ATitulo.DataDesconto) : std::string(8, '0')),
       CampoFixo(182, CentavosCnab(ATitulo.ValorDesconto, 13, "ValorDesconto")),
       versao2 ? CampoBrancos(195, 11) : CampoFixo(195, NumeroNoCampo(multa, 11, "PercentualMulta")),
       CampoFixo(206, versao2 ? CentavosCnab(ATitulo.ValorAbatimento, 13, "ValorAbatimento") : data_bs2(ATitulo.DataLimitePagto) + "00000"),
       CampoFixo(219, tipo_sacado), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 40, RemoverAcentuacao(sacado.NomeSacado)), CampoTexto(275, 40, RemoverAcentuacao(sacado.Logradouro)),
       CampoTexto(315, 12, RemoverAcentuacao(sacado.Bairro)),
       CampoTexto(327, 8, RemoverAcentuacao(FiltrarDigitos(sacado.CEP))),
       CampoTexto(335, 15, RemoverAcentuacao(sacado.Cidade)), CampoTexto(350, 2, RemoverAcentuacao(sacado.UF)),
       CampoTexto(352, 40, RemoverAcentuacao(sacado.NomeSacado)), CampoFixo(392, "00"), CampoFixo(394, "0"),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400)));

  if (rtl::Trim(ATitulo.Carteira()) != "41") return;
  TOrvoListadeNFes& notas = ATitulo.ListaDadosNFe();
  const std::string chave = notas.Count() > 0 ? notas.GetObject(0)->ChaveNFe : std::string();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab({CampoFixo(1, "2"), CampoTexto(2, 120, sacado.Email),
                                                    CampoBrancos(122, 229), CampoNumero(351, 44, chave, "ChaveNFe"),
                                                    CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
                                                   400)));
}

void TOrvoBancoBS2::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

// ---- CNAB 400 return ---------------------------------------------------------------------------

void TOrvoBancoBS2::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  const std::string& header = ARetorno[0];
  if (NumeroBancoRetorno(header, 77) != fpNumero)
    throw EOrvoBoleto(foundation::TextoNativo(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome));
  boleto.DataArquivo = DataRetorno(header, 95, 8);

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = rtl::Trim(Copiar(linha, 120, 10));
    t.NumeroDocumento = t.SeuNumero;
    t.SetNossoNumero(NossoNumeroRetorno(linha, Copiar(linha, 60, 11)));
    t.SetCarteira(Copiar(linha, 108, 2));
    t.OcorrenciaOriginal().Tipo = fpAOwner.CodOcorrenciaToTipo(InteiroRetorno(linha, 110, 2, 0));
    t.EspecieDoc = CodToEspecieDoc(std::to_string(CodigoRetorno(linha, 175, 1)));
    t.SetValorDocumento(ValorRetorno(linha, 154, 13));
    t.ValorRecebido = ValorRetorno(linha, 253, 13);
    t.DataOcorrencia = DataRetorno(linha, 112, 8);
    if (InteiroRetorno(linha, 146, 8, 0) != 0) t.SetVencimento(DataRetorno(linha, 146, 8));
    if (InteiroRetorno(linha, 81, 8, 0) != 0) t.DataCredito = DataRetorno(linha, 81, 8);
  }
}

// ---- Code tables -------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoBS2::CodOcorrenciaToTipo(int CodOcorrencia) {
  switch (CodOcorrencia) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6: return toRetornoLiquidado;
    case 9: return toRetornoBaixaManualConfirmada;
    case 10: return toRetornoBaixaAutomatica;
    case 99: return toRetornoInstrucaoRejeitada;
    default: return toTipoOcorrenciaNenhum;
  }
}

std::string TOrvoBancoBS2::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  return CodigoOcorrenciaInter(TipoOcorrencia, TTabelaOcorrenciasInter::BS2);
}

std::string TOrvoBancoBS2::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return DescricaoOcorrenciaInter(fpAOwner.TipoOcorrenciaToCod(TipoOcorrencia));
}

TOrvoTipoOcorrencia TOrvoBancoBS2::CodOcorrenciaToTipoRemessa(int CodOcorrencia) { return TipoRemessaInter(CodOcorrencia); }

std::string TOrvoBancoBS2::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  return MotivoRejeicaoInter(TipoOcorrencia, CodMotivo);
}

}  // namespace orvo::boleto
