// boleto/bancos/banco_sofisa_itau.cpp — Sofisa through Itaú: CNAB 400 remittance and return, the
// occurrence and reason tables.
#include "boleto/bancos/banco_sofisa_itau.h"

#include <cstdint>
#include <string_view>

#include "boleto/bancos/banco_original.h"
#include "boleto/bancos/textos/banco_sofisa_itau.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/documents/validador.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using namespace textos::banco_sofisa_itau;

using foundation::FiltrarDigitos;

// Sofisa words some reasons of Original's lists its own way.
struct TMotivoSofisaItau {
  std::string_view codigo;
  std::string_view texto;
};

constexpr TMotivoSofisaItau kEntradaSofisaItau[] = {
    {"29", "CEP é igual a espaço ou zeros ou não numérico"},
    {"36", "Valor de permanência (mora) não numérico"},
    {"42", "Título já existente em nossos registros. Nosso número não aceito"},
    {"44", "Título zerado ou em branco ou não numérico na remessa"},
    {"46", "Título enviado fora da faixa de Nosso Número, estipulada para o cliente."}};

constexpr TMotivoSofisaItau kInstrucaoSofisaItau[] = {
    {"38", "Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {"44", "Título zerado ou em branco ou não numérico na remessa"},
    {"57", "Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto "
           "inválido."},
    {"99", "Ocorrência desconhecida na remessa"}};

std::string ddmmyy_sofisa_itau(TDateTime data) { return DataCnab(data, "ddmmyy"); }

}  // namespace

TOrvoBancoSofisaItau::TOrvoBancoSofisaItau(TOrvoBanco& AOwner) : TOrvoBancoItau(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoSofisaItau).Valores);
}

TOrvoTipoOcorrencia TOrvoBancoSofisaItau::CodOcorrenciaToTipo(int CodOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasSofisaItau)
    if (o.codigo == CodOcorrencia) return o.tipo;
  return toRetornoOutrasOcorrencias;
}

std::string TOrvoBancoSofisaItau::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasSofisaItau)
    if (o.tipo == TipoOcorrencia) return std::string(o.descricao);
  return {};
}

std::string TOrvoBancoSofisaItau::CodMotivoRejeicaoToDescricaoSofisa(TOrvoTipoOcorrencia TipoOcorrencia,
                                                                    const std::string& CodMotivo) {
  if (TipoOcorrencia == toRetornoInstrucaoRejeitada)
    for (const TMotivoSofisaItau& m : kInstrucaoSofisaItau)
      if (m.codigo == CodMotivo) return std::string(m.texto);
  const bool entrada = TipoOcorrencia == toRetornoRegistroRecusado || TipoOcorrencia == toRetornoComandoRecusado;
  if (entrada)
    for (const TMotivoSofisaItau& m : kEntradaSofisaItau)
      if (m.codigo == CodMotivo) return std::string(m.texto);
  if (!entrada && TipoOcorrencia != toRetornoInstrucaoRejeitada && TipoOcorrencia != toRetornoBaixaRejeitada)
    return CodMotivo + " - Outros Motivos";
  // Original's texts without their "NN - " prefix.
  for (const TMotivoOriginal& m : MotivosOriginal(entrada ? toRetornoRegistroRecusado : TipoOcorrencia))
    if (m.codigo == CodMotivo) {
      const std::string_view texto = m.texto;
      return std::string(texto.substr(texto.find(" - ") + 3));
    }
  return {};
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

void TOrvoBancoSofisaItau::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoTexto(27, 20, cedente.CodigoTransmissao),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, "637"), CampoTexto(80, 15, "BANCO SOFISA SA"),
       CampoFixo(95, ddmmyy_sofisa_itau(rtl::Now())), CampoBrancos(101, 294), CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoSofisaItau::GerarRegistroHeader240(int) {
  throw foundation::EOrvoException("Não permitido para o layout deste banco.");
}

void TOrvoBancoSofisaItau::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  if (InteiroOuZero(ATitulo.Carteira()) != 109)
    throw foundation::EOrvoException("Carteira não permitida, aceita por enquanto apenas carteira 109(Código 4).");
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };
  std::string ocorrencia = "01";
  switch (ATitulo.OcorrenciaOriginal().Tipo) {
    case toRemessaBaixar: ocorrencia = "02"; break;
    case toRemessaConcederAbatimento: ocorrencia = "04"; break;
    case toRemessaCancelarAbatimento: ocorrencia = "05"; break;
    case toRemessaAlterarVencimento: ocorrencia = "06"; break;
    case toRemessaProtestar: ocorrencia = "09"; break;
    case toRemessaNaoProtestar: ocorrencia = "10"; break;
    case toRemessaCancelarInstrucaoProtesto: ocorrencia = "18"; break;
    default: break;
  }
  static const char* const kEspecies[][2] = {{"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"}, {"RC", "05"},
                                             {"AP", "08"}, {"DS", "12"}, {"99", "99"}};
  std::string especie = rtl::Trim(ATitulo.EspecieDoc);
  for (const auto& e : kEspecies)
    if (especie == e[0]) especie = e[1];
  // Any other species goes as the bank's own code of up to two characters; a longer one would be
  // another code cut short.
  if (rtl::Utf8Length(especie) > 2)
    throw EOrvoBoleto(fpNome + ": EspecieDoc (" + especie + ") não cabe em 2 posições" + titulo);
  const int64_t vencimento = DiaCivil(ATitulo.Vencimento());
  std::string protesto = "00";
  if (ATitulo.DataProtesto() > 0 && DiaCivil(ATitulo.DataProtesto()) > vencimento) {
    protesto = numero(DiaCivil(ATitulo.DataProtesto()) - vencimento, 2, "DiasDeProtesto");
    // The protest goes to the bank as instruction 06 of the title itself.
    if (rtl::Trim(ATitulo.Instrucao1) != "06" && rtl::Trim(ATitulo.Instrucao2) != "06") {
      if (rtl::Trim(ATitulo.Instrucao1).empty())
        ATitulo.Instrucao1 = "06";
      else
        ATitulo.Instrucao2 = "06";
    }
  }
  std::string multa_dias = "00";
  if (ATitulo.DataMulta > 0 && DiaCivil(ATitulo.DataMulta) > vencimento)
    multa_dias = numero(DiaCivil(ATitulo.DataMulta) - vencimento, 2, "DataMulta");
  const int64_t multa_valor =
      CentesimosArredondados(ATitulo.MultaValorFixo ? ATitulo.PercentualMulta : ATitulo.PercentualMulta * 100);
  const std::string pessoa = sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "99";
  const std::string nosso_numero = FiltrarDigitos(ATitulo.NossoNumero());
  const std::string chave =
      ATitulo.ListaDadosNFe().Count() > 0 ? ATitulo.ListaDadosNFe().GetObject(0)->ChaveNFe : std::string(44, '0');
  const std::string cep = FiltrarDigitos(sacado.CEP);
  if (cep.size() > 8) throw EOrvoBoleto(fpNome + ": CEP (" + sacado.CEP + ") não cabe em 8 posições" + titulo);

  const std::string detalhe = MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? "02" : "01"),
       CampoNumero(4, 14, foundation::DocumentoValidoOuVazio(cedente.CNPJCPF()), "CNPJCPF"),
       CampoTexto(18, 20, rtl::Trim(cedente.CodigoTransmissao)), CampoTexto(38, 25, ATitulo.SeuNumero),
       CampoFixo(63, std::string(11, '0')),
       CampoFixo(74, DigitosNoCampo(nosso_numero.size() > 13 ? nosso_numero.substr(nosso_numero.size() - 13) : nosso_numero, 13, "NossoNumero")),
       CampoBrancos(87, 3), CampoFixo(90, ATitulo.PercentualMulta > 0 ? "2" : "0"),
       CampoFixo(91, numero(multa_valor, 13, "PercentualMulta")), CampoFixo(104, multa_dias), CampoBrancos(106, 2),
       CampoFixo(108, "4"), CampoFixo(109, ocorrencia), CampoTexto(111, 10, ATitulo.NumeroDocumento),
       CampoFixo(121, ddmmyy_sofisa_itau(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")), CampoFixo(140, "341"),
       CampoFixo(143, "00000"), TCampoCnab{148, 2, TLadoPreenchimento::Esquerda, U' ', especie}, CampoFixo(150, "N"),
       CampoFixo(151, ddmmyy_sofisa_itau(ATitulo.DataDocumento)),
       CampoFixo(157, DigitosNoCampo(rtl::Trim(ATitulo.Instrucao1), 2, fpNome, "Instrucao1" + titulo)),
       CampoFixo(159, DigitosNoCampo(rtl::Trim(ATitulo.Instrucao2), 2, fpNome, "Instrucao2" + titulo)),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, DiaCivil(ATitulo.DataDesconto) < DiaCivil(rtl::EncodeDate(2000, 1, 1))
                          ? std::string("000000")
                          : ddmmyy_sofisa_itau(ATitulo.DataDesconto)),
       CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")), CampoFixo(219, pessoa),
       CampoNumero(221, 14, foundation::DocumentoValidoOuVazio(sacado.CNPJCPF), "CNPJCPF"), CampoTexto(235, 40, sacado.NomeSacado),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero), CampoTexto(315, 12, sacado.Bairro),
       CampoTexto(327, 8, cep), CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF),
       CampoTexto(352, 30, sacado.NomeSacado), CampoBrancos(382, 10), CampoFixo(392, protesto), CampoFixo(394, "0"),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro")),
       CampoFixo(401, DigitosNoCampo(rtl::Trim(chave), 44, fpNome, "ChaveNFe" + titulo))},
      444));
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  if (mensagem.Count() == 0) {
    ARemessa.Add(detalhe);
    return;
  }
  const auto linha = [&mensagem](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
  const std::string registro2 = MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "20"), CampoTexto(3, 69, linha(0)), CampoTexto(72, 69, linha(1)), CampoTexto(141, 69, linha(2)),
       CampoTexto(210, 69, linha(3)), CampoTexto(279, 69, linha(4)), CampoBrancos(348, 47),
       CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 2, 6, "sequencial do registro"))},
      400));
  ARemessa.Add(detalhe);
  ARemessa.Add(registro2);
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoSofisaItau::LerRetorno400(rtl::TStringList& ARetorno) {
  struct Restaurar {
    int& numero;
    ~Restaurar() { numero = 341; }
  } restaurar{fpNumero};
  fpNumero = fpNumeroCorrespondente;
  TOrvoBoleto& boleto = Boleto();
  const int banco = ARetorno.Count() > 0 ? NumeroBancoRetorno(ARetorno[0], 77) : -1;
  if (banco != fpNumero && banco != fpNumeroCorrespondente)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  if (ARetorno.Count() > 1) boleto.Cedente().CodigoCedente = rtl::Trim(Copiar(ARetorno[1], 18, 20));
  TOrvoBancoItau::LerRetorno400(ARetorno);
}

}  // namespace orvo::boleto
