// boleto/bancos/banco_sofisa.cpp — Banco Sofisa: nosso-número digit, barcode, CNAB 400 remittance and
// return, and the code and reason tables.
#include "boleto/bancos/banco_sofisa.h"

#include <span>
#include <string_view>

#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_remessa.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;

struct TOcorrenciaSofisa {
  int codigo;
  TOrvoTipoOcorrencia tipo;
  const char* volta;  // the code a type is written back as
  const char* descricao;
};

// The return codes (20): 01 and 02 are both an entry confirmed, 10 a settlement and 40 a debit of fees.
constexpr TOcorrenciaSofisa kOcorrenciasSofisa[] = {
    {1, toRetornoEntradaConfirmadaNaCip, "02", "Entrada Confirmada"},
    {2, toRetornoEntradaConfirmadaNaCip, "02", "Entrada Confirmada"},
    {3, toRetornoRemessaRejeitada, "03", "Entrada Rejeitada"},
    {6, toRetornoLiquidado, "06", "Liquidação Normal"},
    {8, toRetornoLiquidadoEmCartorio, "08", "Liquidação em Cartório"},
    {9, toRetornoBaixaAutomatica, "09", "Baixa Automática"},
    {10, toRetornoLiquidado, "06", "Liquidação Normal"},
    {12, toRetornoAbatimentoConcedido, "12", "Confirma Abatimento"},
    {13, toRetornoAbatimentoCancelado, "13", "Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14", "Vencimento Alterado"},
    {15, toRetornoBaixaRejeitada, "15", "Baixa Rejeitada"},
    {16, toRetornoInstrucaoRejeitada, "16", "Instrução Rejeitada"},
    {19, toRetornoConfInstrucaoProtesto, "19", "Confirma Recebimento de Ordem de Protesto"},
    {20, toRetornoConfInstrucaoSustacaoProtesto, "20", "Confirma Recebimento de Ordem de Sustação"},
    {22, toRetornoAlteracaoSeuNumero, "22", "Seu número alterado"},
    {23, toRetornoEncaminhadoACartorio, "23", "Título enviado para cartório"},
    {24, toRetornoRecebimentoInstrucaoNaoProtestar, "24", "Confirma recebimento de ordem de não protestar"},
    {28, toRetornoDebitoTarifas, "28", "Débito de Tarifas/Custas - Correspondentes"},
    {40, toRetornoDebitoTarifas, "28", "Débito de Tarifas/Custas - Correspondentes"},
    {43, toRetornoBaixaPorProtesto, "43", "Baixado por ter sido protestado"},
};

// The reasons of an entry refused (102), a write-off refused (3) and an instruction refused (38).
constexpr const char* kMotivosEntradaSofisa[] = {
    "03 CEP inválido - Não temos cobrador - Cobrador não Localizado",
    "04 Sigla do Estado inválida",
    "05 Data de Vencimento inválida ou fora do prazo mínimo",
    "06 Código do Banco inválido",
    "08 Nome do sacado não informado",
    "10 Logradouro não informado",
    "14 Registro em duplicidade",
    "19 Data de desconto inválida ou maior que a data de vencimento",
    "20 Valor de IOF não numérico",
    "21 Movimento para título não cadastrado no sistema",
    "22 Valor de desconto + abatimento maior que o valor do título",
    "25 CNPJ ou CPF do sacado inválido (aceito com restrições)",
    "26 Espécie de documento inválida",
    "27 Data de emissão do título inválida",
    "28 Seu número não informado",
    "29 CEP é igual a espaço ou zeros; ou não numérico",
    "30 Valor do título não numérico ou inválido",
    "36 Valor de permanência (mora) não numérico",
    "37 Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título",
    "38 Valor de desconto/abatimento não numérico ou inválido",
    "39 Valor de abatimento não numérico",
    "42 Título já existente em nossos registros. Nosso número não aceito",
    "43 Título enviado em duplicidade nesse movimento",
    "44 Título zerado ou em branco; ou não numérico na remessa",
    "46 Título enviado fora da faixa de Nosso Número, estipulada para o cliente",
    "51 Tipo/Número de Inscrição Sacador/Avalista Inválido",
    "52 Sacador/Avalista não informado",
    "53 Prazo de vencimento do título excede ao da contratação",
    "54 Banco informado não é nosso correspondente 140-142",
    "55 Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas",
    "56 Nosso número no correspondente não foi informado",
    "57 Remessa contendo duas instruções incompatíveis - não protestar e dias de protesto ou prazo para protesto inválido",
    "58 Entradas Rejeitadas - Reprovado no Represamento para Análise",
    "60 CNPJ/CPF do sacado inválido - título recusado",
    "87 Excede Prazo máximo entre emissão e vencimento",
    "AA Serviço de cobrança inválido",
    "AB Serviço de \"0\" ou \"5\" e banco cobrador <> zeros",
    "AE Título não possui abatimento",
    "AG Movto não permitido para título À Vista/Contra Apresentação",
    "AH Cancelamento de Valores Inválidos",
    "AI Nossa carteira inválida",
    "AJ Modalidade com bancos correspondentes inválida",
    "AK Título pertence a outro cliente",
    "AL Sacado impedido de entrar nesta cobrança",
    "AT Valor Pago Inválido",
    "AU Data da ocorrência inválida",
    "AV Valor da tarifa de cobrança inválida",
    "AX Título em pagamento parcial",
    "AY Título em Aberto e Vencido para acatar protestol",
    "BA Banco Correspondente Recebedor não é o Cobrador Atual",
    "BB Título deve estar em cartório para baixar",
    "BC Análise gerencial-sacado inválido p/operação crédito",
    "BD Análise gerencial-sacado inadimplente",
    "BE Análise gerencial-sacado difere do exigido",
    "BF Análise gerencial-vencto excede vencto da operação de crédito",
    "BG Análise gerencial-sacado com baixa liquidez",
    "BH Análise gerencial-sacado excede concentração",
    "CC Valor de iof incompatível com a espécie documento",
    "CD Efetivação de protesto sem agenda válida",
    "CE Título não aceito - pessoa física",
    "CF Excede prazo máximo da entrada ao vencimento",
    "CG Título não aceito - por análise gerencial",
    "CH Título em espera - em análise pelo banco",
    "CJ Análise gerencial-vencto do titulo abaixo przcurto",
    "CK Análise gerencial-vencto do titulo abaixo przlongo",
    "CS Título rejeitado pela checagem de duplicatas",
    "DA Análise gerencial - Entrada de Título Descontado com limite cancelado",
    "DB Análise gerencial - Entrada de Título Descontado com limite vencido",
    "DC Análise gerencial - cedente com limite cancelado",
    "DD Análise gerencial - cedente é sacado e teve seu limite cancelado",
    "DE Análise gerencial - apontamento no Serasa",
    "DG Endereço sacador/avalista não informado",
    "DH Cep do sacador/avalista não informado",
    "DI Cidade do sacador/avalista não informado",
    "DJ Estado do sacador/avalista inválido ou n informado",
    "DM Cliente sem Código de Flash cadastrado no cobrador",
    "DN Título Descontado com Prazo ZERO - Recusado",
    "DP Data de Referência menor que a Data de Emissão do Título",
    "DT Nosso Número do Correspondente não deve ser informado",
    "EB HSBC não aceita endereço de sacado com mais de 38 caracteres",
    "G1 Endereço do sacador incompleto (lei 12.039)",
    "G2 Sacador impedido de movimentar",
    "G3 Concentração de cep não permitida",
    "G4 Valor do título não permitido",
    "HA Serviço e Modalidade Incompatíveis",
    "HB Inconsistências entre Registros Título e Sacador",
    "HC Ocorrência não disponível",
    "HD Título com Aceite",
    "HF Baixa Liquidez do Sacado",
    "HG Sacado Informou que não paga Boletos",
    "HH Sacado não confirmou a Nota Fiscal",
    "HI Checagem Prévia não Efetuada",
    "HJ Sacado desconhece compra e Nota Fiscal",
    "HK Compra e Nota Fiscal canceladas pelo sacado",
    "HL Concentração além do permitido pela área de Crédito",
    "HM Vencimento acima do permitido pelo área de Crédito",
    "HN Excede o prazo limite da operação",
    "IX Título de Cartão de Crédito não aceita instruções",
    "JB Título de Cartão de Crédito inválido para o Produto",
    "JC Produto somente para Cartão de Crédito",
    "JH CB Direta com operação de Desconto Automático",
    "JI Espécie de Documento incompatível para produto de Cartão de Crédito",
};
constexpr const char* kMotivosBaixaSofisa[] = {
    "05 Solicitação de baixa para título já baixado ou liquidado",
    "06 Solicitação de baixa para título não registrado no sistema",
    "08 Solicitação de baixa para título em float",
};
constexpr const char* kMotivosInstrucaoSofisa[] = {
    "04 Data de vencimento não numérica ou inválida",
    "05 Data de Vencimento inválida ou fora do prazo mínimo",
    "14 Registro em duplicidade",
    "19 Data de desconto inválida ou maior que a data de vencimento",
    "20 Campo livre não informado",
    "21 Título não registrado no sistema",
    "22 Título baixado ou liquidado",
    "26 Espécie de documento inválida",
    "27 Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório",
    "28 Título tem instrução de cartório ativa",
    "29 Título não tem instrução de carteira ativa",
    "30 Existe instrução de não protestar, ativa para o título",
    "36 Valor de permanência (mora) não numérico",
    "37 Título Descontado - Instrução não permitida para a carteira",
    "38 Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa",
    "39 Título em cartório",
    "40 Instrução recusada - Reprovado no Represamento para Análise",
    "44 Título zerado ou em branco; ou não numérico na remessa",
    "51 Tipo/Número de Inscrição Sacador/Avalista Inválido",
    "53 Prazo de vencimento do título excede ao da contratação",
    "57 Remessa contendo duas instruções incompatíveis - não protestar e dias de protesto ou prazo para protesto inválido.",
    "AA Serviço de cobrança inválido",
    "AE Título não possui abatimento",
    "AG Movimento não permitido - Título à vista ou contra apresentação",
    "AH Cancelamento de valores inválidos",
    "AI Nossa carteira inválida",
    "AK Título pertence a outro cliente",
    "AU Data da ocorrência inválida",
    "AY Título deve estar em aberto e vencido para acatar protesto",
    "CB Título possui protesto efetivado/a efetivar hoje",
    "CT Título já baixado",
    "CW Título já transferido",
    "DO Título em Prejuízo",
    "JK Produto não permite alteração de valor de título",
    "JQ Título em Correspondente - Não alterar Valor",
    "JS Título possui Descontos/Abto/Mora/Multa",
    "JT Título possui Agenda de Protesto/Devolução",
    "99 Ocorrência desconhecida na remessa",
};

std::string ddmmyy_sofisa(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

// The bank's 400 record: blanks to the width on the right, a longer text keeps its first characters.
std::string maiusculas_sofisa(const std::string& texto) { return MaiusculasAscii(texto); }

}  // namespace

std::span<const char* const> MotivosEntradaSofisa() { return kMotivosEntradaSofisa; }
std::span<const char* const> MotivosBaixaSofisa() { return kMotivosBaixaSofisa; }
std::span<const char* const> MotivosInstrucaoSofisa() { return kMotivosInstrucaoSofisa; }

TOrvoBancoSofisa::TOrvoBancoSofisa(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoSofisa).Valores);
}

int TOrvoBancoSofisa::DefinePosicaoNossoNumeroRetorno() { return 63; }

std::string TOrvoBancoSofisa::DefineNossoNumeroRetorno(const std::string& Retorno) {
  OrvoBanco().SetTamanhoMaximoNossoNum(Boleto().LerNossoNumeroCompleto ? 11 : 10);
  return Copiar(Retorno, DefinePosicaoNossoNumeroRetorno(), TamanhoMaximoNossoNum());
}

std::string TOrvoBancoSofisa::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  const std::string base =
      CompletarAEsquerda(Boleto().Cedente().Agencia(), 4, U'0') + rtl::Trim(ATitulo.Carteira()) + ATitulo.NossoNumero();
  int soma = 0;
  for (std::size_t i = 0; i < base.size(); ++i) {
    const char c = base[base.size() - 1 - i];
    // a character that is not a digit gives no product but keeps its weight
    const int produto = (c >= '0' && c <= '9' ? c - '0' : 0) * (i % 2 == 0 ? 2 : 1);
    soma += produto / 10 + produto % 10;
  }
  return std::to_string((10 - soma % 10) % 10);
}

namespace {
// The bank's code of the portfolios typed by their short number (1, 4, 5, 6), written into the
// title: the printed nosso número, the bar code and its check digit all carry it, whichever of
// them is built first.
void CarteiraDoBancoSofisa(TOrvoTitulo& ATitulo, const std::string& ANome) {
  switch (NumeroDoTextoNoCampo(ATitulo.Carteira(), ANome, "Carteira")) {
    case 1: ATitulo.SetCarteira("121"); break;
    case 4: ATitulo.SetCarteira("101"); break;
    case 5: ATitulo.SetCarteira("102"); break;
    case 6: ATitulo.SetCarteira("201"); break;
    default: break;
  }
}
}  // namespace

std::string TOrvoBancoSofisa::MontarCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  CarteiraDoBancoSofisa(ATitulo, fpNome);  // (the refusal of a portfolio that is no number names the field)
  const std::string digito = CalcularDigitoVerificador(ATitulo);
  const std::string campo_livre = CompletarAEsquerda(rtl::Trim(cedente.Agencia()), 4, U'0') + rtl::Trim(ATitulo.Carteira()) +
                                  CompletarAEsquerda(cedente.Operacao, 7, U'0') +
                                  CompletarAEsquerda(ATitulo.NossoNumero(), 10, U'0') + digito;
  if (campo_livre.size() != 25 || campo_livre.find_first_not_of("0123456789") != std::string::npos)
    throw EOrvoBoleto("Campo livre do código de barras inválido para o título \"" + ATitulo.NumeroDocumento +
                      "\" (nosso número \"" + ATitulo.NossoNumero() + "\"): esperados 25 dígitos, obtido \"" +
                      campo_livre + "\"");
  const std::string sem_digito = "6379" + CalcularFatorDataVencimento(ATitulo.Vencimento()) +
                                 ValorNoCodigoBarras(ATitulo.ValorDocumento(), ATitulo.NumeroDocumento) + campo_livre;
  return sem_digito.substr(0, 4) + CalcularDACCodigoBarras(sem_digito) + sem_digito.substr(4);
}

std::string TOrvoBancoSofisa::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  CarteiraDoBancoSofisa(ATitulo, fpNome);
  const TOrvoCedente& cedente = Boleto().Cedente();
  return CompletarAEsquerda(cedente.Agencia(), 4, U'0') + CompletarAEsquerda(cedente.AgenciaDigito, 1, U'0') + "/" +
         CompletarAEsquerda(ATitulo.Carteira(), 3, U'0') + "/" + CompletarAEsquerda(ATitulo.NossoNumero(), 10, U'0') + "-" +
         CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoSofisa::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + cedente.AgenciaDigito + "/" + cedente.CodigoCedente;
}

// ---- tables --------------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoSofisa::CodOcorrenciaToTipo(int CodOcorrencia) {
  if (Boleto().LayoutRemessa == c240)
    throw foundation::EOrvoException(foundation::TextoNativo("Código de ocorrência não implementado para c240!"));
  for (const TOcorrenciaSofisa& o : kOcorrenciasSofisa)
    if (o.codigo == CodOcorrencia) return o.tipo;
  return CodOcorrencia > 0 ? toRetornoOutrasOcorrencias : toTipoOcorrenciaNenhum;
}

std::string TOrvoBancoSofisa::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  if (Boleto().LayoutRemessa == c240) throw foundation::EOrvoException("c240 não implementado!");
  // A type outside the table (the reader's toRetornoOutrasOcorrencias among them) has no code.
  for (const TOcorrenciaSofisa& o : kOcorrenciasSofisa)
    if (o.tipo == TipoOcorrencia) return o.volta;
  return {};
}

std::string TOrvoBancoSofisa::DescricaoDoCodigoSofisa(const std::string& ACodigo) {
  for (const TOcorrenciaSofisa& o : kOcorrenciasSofisa)
    if (o.volta == ACodigo && InteiroOuZero(ACodigo) == o.codigo) return foundation::TextoNativo(o.descricao);
  return {};
}

std::string TOrvoBancoSofisa::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  return DescricaoDoCodigoSofisa(TipoOcorrenciaToCod(TipoOcorrencia));
}

std::string TOrvoBancoSofisa::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo) {
  if (Boleto().LayoutRemessa != c400) throw foundation::EOrvoException("Cnab 240 não implementado!");
  return TextoMotivoSofisa(TipoOcorrencia, CodMotivo, {}, "Código de motivo não reconhecido!");
}

std::string TOrvoBancoSofisa::TextoMotivoSofisa(TOrvoTipoOcorrencia TipoOcorrencia, const std::string& CodMotivo,
                                                std::span<const std::pair<TOrvoTipoOcorrencia, const char*>> APrimeiros,
                                                const char* AOutro) {
  std::span<const char* const> textos;
  if (TipoOcorrencia == toRetornoRemessaRejeitada)
    textos = kMotivosEntradaSofisa;
  else if (TipoOcorrencia == toRetornoBaixaRejeitada)
    textos = kMotivosBaixaSofisa;
  else if (TipoOcorrencia == toRetornoInstrucaoRejeitada)
    textos = kMotivosInstrucaoSofisa;
  else
    return {};
  for (const auto& [tipo, texto] : APrimeiros)
    if (tipo == TipoOcorrencia && std::string_view(texto).starts_with(CodMotivo)) return foundation::TextoNativo(texto);
  for (const char* texto : textos)
    if (std::string_view(texto).starts_with(CodMotivo)) return foundation::TextoNativo(texto);
  return foundation::TextoNativo(AOutro);
}

TOrvoTipoOcorrencia TOrvoBancoSofisa::CodOcorrenciaToTipoRemessa(int CodOcorrencia) {
  switch (CodOcorrencia) {
    case 2: return toRemessaBaixar;
    case 4: return toRemessaConcederAbatimento;
    case 5: return toRemessaCancelarAbatimento;
    case 6: return toRemessaAlterarVencimento;
    case 7: return toRemessaAlterarControleParticipante;
    case 8: return toRemessaAlterarNumeroControle;
    case 9: return toRemessaProtestar;
    case 18: return toRemessaCancelarInstrucaoProtesto;
    case 98: return toRemessaNaoProtestar;
    default: return toRemessaRegistrar;
  }
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

void TOrvoBancoSofisa::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  TOrvoBoleto& boleto = Boleto();
  const TDateTime data = boleto.DataArquivo != 0 ? boleto.DataArquivo : rtl::Now();
  ARemessa.Add(maiusculas_sofisa(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoTexto(27, 20, boleto.Cedente().CodigoTransmissao),
       CampoTexto(47, 30, boleto.Cedente().Nome), CampoFixo(77, "637"), CampoTexto(80, 15, "BANCO SOFISA SA"),
       CampoFixo(95, ddmmyy_sofisa(data)), CampoBrancos(101, 294), CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoSofisa::GerarRegistroHeader240(int) {
  throw foundation::EOrvoException(foundation::TextoNativo("Não permitido para o layout deste banco."));
}

void TOrvoBancoSofisa::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto centavos = [&](rtl::Currency valor, const std::string& campo) {
    return NumeroNoCampo(EmCentavosPar(valor), 13, fpNome, campo + titulo);
  };
  // Every other numbered portfolio takes code 1, as the bank's layout gives it; a portfolio that
  // is no number is refused, never given that code.
  std::string carteira = "1";
  switch (NumeroDoTextoNoCampo(ATitulo.Carteira(), fpNome, "Carteira")) {
    case 101: carteira = "4"; break;
    case 102: carteira = "5"; break;
    case 121:
    case 201: carteira = "6"; break;
    default: break;
  }
  std::string movimento = "01";
  switch (ATitulo.OcorrenciaOriginal().Tipo) {
    case toRemessaBaixar: movimento = "02"; break;
    case toRemessaConcederAbatimento: movimento = "04"; break;
    case toRemessaCancelarAbatimento: movimento = "05"; break;
    case toRemessaAlterarVencimento: movimento = "06"; break;
    case toRemessaProtestar: movimento = "09"; break;
    case toRemessaCancelarInstrucaoProtesto: movimento = "18"; break;
    case toRemessaNaoProtestar: movimento = "10"; break;
    default: break;
  }
  static constexpr std::pair<std::string_view, std::string_view> kEspecies[] = {
      {"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"}, {"RC", "05"},
      {"AS", "08"}, {"DS", "12"}, {"CC", "31"}, {"OU", "99"}};
  std::string especie = ATitulo.EspecieDoc;
  for (const auto& [sigla, codigo] : kEspecies)
    if (rtl::Trim(ATitulo.EspecieDoc) == sigla) especie = std::string(codigo);
  const auto dias_depois = [&](TDateTime data) {
    const int64_t dias = data > 0 ? DiaCivil(data) - DiaCivil(ATitulo.Vencimento()) : 0;
    return dias > 0 ? std::to_string(dias) : std::string("00");
  };
  const double multa = ATitulo.MultaValorFixo ? ATitulo.PercentualMulta : ATitulo.PercentualMulta * 100;
  const std::string avalista =
      sacado.SacadoAvalista().NomeAvalista.empty() ? cedente.Nome : sacado.SacadoAvalista().NomeAvalista;
  std::vector<TCampoCnab> campos = {
      CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pJuridica ? "02" : "01"),
      CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoTexto(18, 20, rtl::Trim(cedente.CodigoTransmissao)),
      CampoTexto(38, 25, ATitulo.SeuNumero),
      CampoNumero(63, 10, ATitulo.NossoNumero().size() > 10 ? ATitulo.NossoNumero().substr(ATitulo.NossoNumero().size() - 10)
                                                             : ATitulo.NossoNumero(), "NossoNumero"),
      CampoTexto(73, 1, CalcularDigitoVerificador(ATitulo)), CampoBrancos(74, 16),
      CampoFixo(90, ATitulo.PercentualMulta > 0 ? "2" : "0"),
      CampoFixo(91, NumeroNoCampo(CentesimosArredondados(multa), 13, fpNome, "PercentualMulta" + titulo)),
      CampoNumero(104, 2, dias_depois(ATitulo.DataMulta), "DataMulta"), CampoBrancos(106, 2), CampoFixo(108, carteira),
      CampoFixo(109, movimento), CampoTexto(111, 10, ATitulo.NumeroDocumento),
      CampoFixo(121, ddmmyy_sofisa(ATitulo.Vencimento())), CampoFixo(127, centavos(ATitulo.ValorDocumento(), "ValorDocumento")),
      CampoFixo(140, "637" "00000"), {148, 2, TLadoPreenchimento::Esquerda, U' ', especie}, CampoFixo(150, "N"),
      CampoFixo(151, ddmmyy_sofisa(ATitulo.DataDocumento)), CampoNumero(157, 2, rtl::Trim(ATitulo.Instrucao1), "Instrucao1"),
      CampoNumero(159, 2, rtl::Trim(ATitulo.Instrucao2), "Instrucao2"),
      CampoFixo(161, NumeroNoCampo(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, fpNome, "ValorMoraJuros" + titulo)),
      CampoFixo(174, ATitulo.DataDesconto > 0 ? ddmmyy_sofisa(ATitulo.DataDesconto) : std::string("000000")),
      CampoFixo(180, centavos(ATitulo.ValorDesconto, "ValorDesconto")), CampoFixo(193, centavos(ATitulo.ValorIOF, "ValorIOF")),
      CampoFixo(206, centavos(ATitulo.ValorAbatimento, "ValorAbatimento")),
      CampoFixo(219, sacado.Pessoa == pFisica ? "01" : sacado.Pessoa == pJuridica ? "02" : "99"),
      CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)), CampoTexto(235, 30, sacado.NomeSacado), CampoBrancos(265, 10),
      CampoTexto(275, 40, rtl::Trim(sacado.Logradouro + " " + sacado.Numero)), CampoTexto(315, 12, sacado.Bairro),
      CampoTexto(327, 8, FiltrarDigitos(sacado.CEP)), CampoTexto(335, 15, sacado.Cidade), CampoTexto(350, 2, sacado.UF),
      CampoTexto(352, 30, avalista), CampoBrancos(382, 10),
      CampoNumero(392, 2, ATitulo.DataProtesto() > 0 ? dias_depois(ATitulo.DataProtesto()) : std::string("00"), "DiasDeProtesto"),
      CampoFixo(394, "0"), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))};
  int largura = 400;
  if (ATitulo.ListaDadosNFe().Count() > 0) {
    campos.push_back(CampoTexto(401, 44, ATitulo.ListaDadosNFe().GetObject(0)->ChaveNFe));
    largura = 444;
  }
  const std::string detalhe = maiusculas_sofisa(MontarRegistroCnab(campos, largura));
  const std::string mensagem = RegistroMensagem400(ATitulo, ARemessa.Count() + 2);
  ARemessa.Add(detalhe);
  if (!mensagem.empty()) ARemessa.Add(mensagem);
}

std::string TOrvoBancoSofisa::RegistroMensagem400(TOrvoTitulo& ATitulo, int ASequencia) {
  const rtl::TStringList& linhas = ATitulo.Mensagem();
  if (linhas.Count() == 0) return {};
  // The message lines are split at their line breaks first: each one counts as a line.
  rtl::TStringList partes;
  partes.SetText(linhas.Text());
  std::string texto;
  for (int i = 0; i < 5 && i < partes.Count(); ++i) texto += foundation::CompletarADireita(partes[i], 69);
  return maiusculas_sofisa(MontarRegistroCnab(
      {CampoFixo(1, "20"), CampoTexto(3, 345, texto), CampoBrancos(348, 47), CampoFixo(395, NumeroNoCampo(ASequencia, 6, "sequencial do registro"))},
      400));
}

void TOrvoBancoSofisa::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

// ---- returns -------------------------------------------------------------------------------------

void TOrvoBancoSofisa::LerRetorno240(rtl::TStringList& ARetorno) {
  TOrvoBancoClass::LerRetorno240(ARetorno);
  throw foundation::EOrvoException(
      foundation::TextoNativo("Leitura de retorno padrão CNAB 240 não implementada para Banco Sofisa SA!"));
}

void TOrvoBancoSofisa::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != fpNumero)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + fpNome);
  ExigirLinhasRetorno(ARetorno);
  // The nosso número is read 10 or 11 wide; the bank's maximum is given back whatever happens.
  const int maximo = TamanhoMaximoNossoNum();
  struct TRestaurarMaximo {
    TOrvoBanco& banco;
    int maximo;
    ~TRestaurarMaximo() { banco.SetTamanhoMaximoNossoNum(maximo); }
  } restaurar{OrvoBanco(), maximo};

  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  TOrvoCedente& cedente = boleto.Cedente();
  const bool com_detalhe = ARetorno.Count() > 2;
  static const std::string sem_detalhe;
  const std::string& primeiro = com_detalhe ? ARetorno[1] : sem_detalhe;
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  const std::string agencia = rtl::Trim(Copiar(primeiro, 169, 4));
  const bool juridica = InteiroRetorno(primeiro, 2, 2, 0) != 0;
  const std::string documento = juridica ? Copiar(primeiro, 4, 14) : Copiar(primeiro, 7, 11);
  boleto.DataCreditoLanc = DataRetorno(header, 95, 6);
  if (com_detalhe) {
    cedente.TipoInscricao = juridica ? TOrvoPessoaCedente::pJuridica : TOrvoPessoaCedente::pFisica;
    ValidarDadosRetorno(agencia, "", documento);
    cedente.Nome = nome;
    CNPJCPFRetorno(cedente, primeiro, documento);
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = Copiar(primeiro, 173, 1);
    cedente.SetConta("");
    cedente.ContaDigito.clear();
  }
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  boleto.DataArquivo = boleto.DataCreditoLanc;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.SeuNumero = rtl::Trim(Copiar(linha, 38, 25));
    t.SetNossoNumero(NossoNumeroRetorno(linha, DefineNossoNumeroRetorno(linha)));
    t.NossoNumeroCorrespondente = Copiar(linha, 95, 13);
    LerDetalheRetornoSofisa(linha, t);
  }
}

// From the carteira on, a detail of the return reads alike under Sofisa's own number and through
// Santander: occurrence, dates, species, amounts, the reasons up to the first "00" and the credit
// date.
void TOrvoBancoSofisa::LerDetalheRetornoSofisa(const std::string& linha, TOrvoTitulo& t) {
  t.SetCarteira(Copiar(linha, 108, 1));
  const int ocorrencia = OcorrenciaRetorno(linha, 109);
  t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
  t.DataOcorrencia = DataRetorno(linha, 111, 6);
  t.NumeroDocumento = Copiar(linha, 117, 10);
  t.SetVencimento(DataRetorno(linha, 147, 6));
  t.SetValorDocumento(ValorRetorno(linha, 153, 13));
  switch (InteiroRetorno(linha, 174, 2, 0)) {
    case 1: t.EspecieDoc = "DM"; break;
    case 2: t.EspecieDoc = "NP"; break;
    case 3: t.EspecieDoc = "CH"; break;
    case 4: t.EspecieDoc = "LC"; break;
    case 5: t.EspecieDoc = "RC"; break;
    case 8: t.EspecieDoc = "AS"; break;
    case 12: t.EspecieDoc = "DS"; break;
    case 31: t.EspecieDoc = "CC"; break;
    case 99: t.EspecieDoc = "OU"; break;
    default: break;
  }
  t.ValorDespesaCobranca = ValorRetorno(linha, 176, 13);
  t.ValorIOF = ValorRetorno(linha, 215, 13);
  t.ValorAbatimento = ValorRetorno(linha, 228, 13);
  t.ValorDesconto = ValorRetorno(linha, 241, 13);
  t.ValorRecebido = ValorRetorno(linha, 254, 13);
  t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
  if (ocorrencia > 0) {
    for (int posicao = 378; posicao <= 384; posicao += 2) {
      const std::string motivo = Copiar(linha, posicao, 2);
      if (motivo == "00") break;
      t.MotivoRejeicaoComando().Add(motivo);
      t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, motivo));
    }
  }
  if (InteiroRetorno(linha, 386, 6, 0) != 0) t.DataCredito = DataRetorno(linha, 386, 6);
}

}  // namespace orvo::boleto
