// boleto/bancos/banco_pine.cpp — Banco Pine: nosso número and its digit, barcode, CNAB 400
// remittance and return, code tables; shared by the titles issued through Bradesco.
#include "boleto/bancos/banco_pine.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "boleto/bancos/registro_nfe_cnab400.h"
#include "boleto/bancos/textos/banco_pine.h"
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

using namespace textos::banco_pine;

using foundation::CompletarAEsquerda;
using foundation::FiltrarDigitos;
using foundation::InteiroComZeros;

std::string motivo_pine(TListaMotivos lista, int codigo) {
  for (const TMotivoBanco& m : lista)
    if (m.codigo == codigo) return std::string(m.texto);
  return InteiroComZeros(codigo, 2) + " - Outros Motivos";
}

struct TEspeciePine {
  std::string_view especie;
  int codigo;
};

constexpr TEspeciePine kEspeciesPine[] = {{"DM", 1}, {"NP", 2}, {"CH", 3}, {"LC", 4}, {"RE", 5},
                                          {"AS", 8}, {"DS", 12}, {"CD", 31}, {"OU", 99}};

std::string ddmmyy_pine(TDateTime data) { return rtl::FormatDateTime("ddmmyy", data); }

int64_t dias_entre_pine(TDateTime a, TDateTime b) {
  const int64_t dias = DiaCivil(a) - DiaCivil(b);
  return dias < 0 ? -dias : dias;
}

}  // namespace

TOrvoBancoPine::TOrvoBancoPine(TOrvoBanco& AOwner) : TOrvoBancoClass(AOwner) {
  AssumirValores(LinhaDoBanco(cobBancoPine).Valores);
  fCorrespondente = false;
}

std::string TOrvoBancoPine::GetLocalPagamento() {
  return fCorrespondente ? "Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso"
                         : "Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL";
}

std::string TOrvoBancoPine::CalcularDigitoVerificador(TOrvoTitulo& ATitulo) {
  fpModulo->FormulaDigito = foundation::frModulo10;
  fpModulo->MultiplicadorInicial = 1;
  fpModulo->MultiplicadorFinal = 2;
  fpModulo->MultiplicadorAtual = 2;
  fpModulo->Documento = Boleto().Cedente().Agencia() + ATitulo.Carteira() + ATitulo.NossoNumero();
  fpModulo->Calcular();
  return std::to_string(fpModulo->DigitoFinal());
}

std::string TOrvoBancoPine::DefineCampoLivreCodigoBarras(TOrvoTitulo& ATitulo) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  const std::string titulo = DoTitulo(ATitulo);
  // The operação's last seven characters, zeros on the left of a shorter one.
  std::string operacao = rtl::Trim(cedente.Operacao);
  operacao = operacao.size() > 7 ? operacao.substr(operacao.size() - 7) : CompletarAEsquerda(operacao, 7, U'0');
  return DigitosNoCampo(FiltrarDigitos(cedente.Agencia()), 4, fpNome, "Agencia" + titulo) +
         DigitosNoCampo(rtl::Trim(ATitulo.Carteira()), 3, fpNome, "Carteira" + titulo) +
         operacao +
         DigitosNoCampo(ATitulo.NossoNumero(), 10, fpNome, "NossoNumero" + titulo) + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoPine::MontarCampoNossoNumero(TOrvoTitulo& ATitulo) {
  return ATitulo.NossoNumero() + "-" + CalcularDigitoVerificador(ATitulo);
}

std::string TOrvoBancoPine::MontarCampoCodigoCedente(TOrvoTitulo&) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  return cedente.Agencia() + "/" + cedente.CodigoCedente;
}

// ---- Code tables ----------------------------------------------------------------------------------

TOrvoTipoOcorrencia TOrvoBancoPine::CodOcorrenciaToTipo(int CodOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasPine)
    if (o.codigo == CodOcorrencia) return o.tipo;
  return toTipoOcorrenciaNenhum;
}

std::string TOrvoBancoPine::TipoOcorrenciaToCod(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasPine)
    if (o.tipo == TipoOcorrencia) return InteiroComZeros(o.codigo, 2);
  return {};
}

std::string TOrvoBancoPine::TipoOcorrenciaToDescricao(TOrvoTipoOcorrencia TipoOcorrencia) {
  for (const TOcorrenciaDoNumero& o : kOcorrenciasPine)
    if (o.tipo == TipoOcorrencia) return std::string(o.descricao);
  return {};
}

std::string TOrvoBancoPine::CodMotivoRejeicaoToDescricao(TOrvoTipoOcorrencia TipoOcorrencia, int CodMotivo) {
  switch (TipoOcorrencia) {
    case toRetornoBaixaRejeitada: return motivo_pine(kMotivosBaixaRejeitadaPine, CodMotivo);
    case toRetornoInstrucaoRejeitada: return motivo_pine(kMotivosInstrucaoRejeitadaPine, CodMotivo);
    case toRetornoRegistroRecusado: return motivo_pine(kMotivosEntradaRejeitadaPine, CodMotivo);
    default: return InteiroComZeros(CodMotivo, 2) + " - Outros Motivos";
  }
}

std::string TOrvoBancoPine::DefineCodigoOcorrenciaRemessa(TOrvoTitulo& ATitulo) {
  switch (ATitulo.OcorrenciaOriginal().Tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaNaoProtestar: return "10";
    case toRemessaSustarProtesto: return "18";
    case toRemessaAlterarValorTitulo: return "47";
    default: return "01";
  }
}

std::string TOrvoBancoPine::EspecieDocToCod(TOrvoTitulo& ATitulo) {
  const std::string especie = rtl::Trim(ATitulo.EspecieDoc);
  for (const TEspeciePine& e : kEspeciesPine)
    if (e.especie == especie) return InteiroComZeros(e.codigo, 2);
  // Any other species goes as the bank's own two-character code; a longer one would be another
  // code cut short.
  if (rtl::Utf8Length(especie) > 2)
    throw EOrvoBoleto(fpNome + ": EspecieDoc (" + especie + ") não cabe em 2 posições do título \"" +
                      ATitulo.NumeroDocumento + "\"");
  return especie;
}

std::string TOrvoBancoPine::CodToEspecieDoc(int ACodigo) {
  for (const TEspeciePine& e : kEspeciesPine)
    if (e.codigo == ACodigo) return std::string(e.especie);
  return "OU";
}

// ---- CNAB 400 remittance -------------------------------------------------------------------------

void TOrvoBancoPine::GerarRegistroHeader400(int, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  ARemessa.Clear();
  ARemessa.Add(MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "01REMESSA01"), CampoTexto(12, 15, "COBRANCA"), CampoTexto(27, 20, cedente.CodigoCedente),
       CampoTexto(47, 30, cedente.Nome), CampoFixo(77, "643"), CampoTexto(80, 15, "BANCO PINE"),
       CampoFixo(95, ddmmyy_pine(rtl::Now())), CampoBrancos(101, 294), CampoFixo(395, "000001")},
      400)));
}

std::string TOrvoBancoPine::GerarRegistroHeader240(int) { RecusarLayoutSemEscritor(240); }

std::string TOrvoBancoPine::MontarCampoNossoNumeroRemessa(TOrvoTitulo& ATitulo) {
  if (Boleto().Cedente().ResponEmissao != tbCliEmite) return std::string(11, '0') + std::string(16, ' ');
  return DigitosNoCampo(ATitulo.NossoNumero(), 10, fpNome, "NossoNumero" + DoTitulo(ATitulo)) +
         CalcularDigitoVerificador(ATitulo) + std::string(16, ' ');
}

std::string TOrvoBancoPine::DefineCodigoEmissaoRemessa(TOrvoTitulo&) {
  return Boleto().Cedente().ResponEmissao == tbCliEmite ? "D" : "1";
}

bool TOrvoBancoPine::ModoMensagem(TOrvoTitulo& ATitulo) { return ATitulo.Instrucao1 == "94" || ATitulo.Instrucao2 == "94"; }

std::string TOrvoBancoPine::MontarCampoMensagemAvalista(TOrvoTitulo& ATitulo) {
  if (!ModoMensagem(ATitulo)) return ATitulo.Sacado().SacadoAvalista().NomeAvalista;
  return ATitulo.Mensagem().Count() > 0 ? ATitulo.Mensagem()[0] : std::string();
}

std::string TOrvoBancoPine::MontarRegistroMensagem400(TOrvoTitulo& ATitulo) {
  const rtl::TStringList& mensagem = ATitulo.Mensagem();
  const int primeira = ModoMensagem(ATitulo) ? 1 : 0;
  if (mensagem.Count() <= primeira) return {};
  const auto linha = [&](int i) {
    const int indice = primeira + i;
    return indice < mensagem.Count() && indice < 5 ? mensagem[indice] : std::string();
  };
  return MontarRegistroCnab({CampoFixo(1, "20"), CampoTexto(3, 69, linha(0)), CampoTexto(72, 69, linha(1)),
                             CampoTexto(141, 69, linha(2)), CampoTexto(210, 69, linha(3)), CampoTexto(279, 69, linha(4)),
                             CampoBrancos(348, 47)},
                            394);
}

std::string TOrvoBancoPine::MontarRegistroSacadorAvalista400(TOrvoTitulo& ATitulo) {
  const TOrvoSacadoAvalista& avalista = ATitulo.Sacado().SacadoAvalista();
  return MontarRegistroCnab(
      {CampoFixo(1, "5"), CampoBrancos(2, 120), CampoFixo(122, avalista.Pessoa == pFisica ? "01" : "02"),
       CampoFixo(124, DocumentoCnab(avalista.CNPJCPF, 14)),
       CampoTexto(138, 40, avalista.Logradouro + " " + avalista.Numero + " " + avalista.Complemento),
       CampoTexto(178, 12, avalista.Bairro),
       CampoFixo(190, DigitosNoCampo(FiltrarDigitos(avalista.CEP), 8, fpNome,
                                     "CEP do avalista do título \"" + ATitulo.NumeroDocumento + "\"")),
       CampoTexto(198, 15, avalista.Cidade), CampoTexto(213, 2, avalista.UF), CampoBrancos(215, 180)},
      394);
}

void TOrvoBancoPine::GerarRegistroTransacao400(TOrvoTitulo& ATitulo, rtl::TStringList& ARemessa) {
  const TOrvoCedente& cedente = Boleto().Cedente();
  TOrvoSacado& sacado = ATitulo.Sacado();
  const std::string titulo = DoTitulo(ATitulo);
  const auto numero = [&](int64_t valor, int largura, const std::string& campo) {
    return NumeroNoCampo(valor, largura, fpNome, campo + titulo);
  };
  std::string multa_tipo = "0", multa_valor(13, '0'), multa_dias = "00";
  if (ATitulo.PercentualMulta > 0) {
    const bool fixa = ATitulo.MultaValorFixo;
    multa_tipo = fixa ? "1" : "2";
    // A fixed fine in cents; a percentage with four decimals.
    multa_valor = numero(CentesimosArredondados(fixa ? ATitulo.PercentualMulta : ATitulo.PercentualMulta * 100), 13,
                         "PercentualMulta");
    if (ATitulo.DataMulta > 0) multa_dias = numero(dias_entre_pine(ATitulo.DataMulta, ATitulo.Vencimento()), 2, "DataMulta");
  }
  const std::string protesto =
      ATitulo.DataProtesto() > 0 ? numero(dias_entre_pine(ATitulo.DataProtesto(), ATitulo.Vencimento()), 2, "DiasDeProtesto")
                                 : std::string("00");
  const std::string cep = FiltrarDigitos(sacado.CEP);
  if (cep.size() > 8) throw EOrvoBoleto(fpNome + ": CEP (" + sacado.CEP + ") não cabe em 8 posições" + titulo);

  const std::string detalhe = MaiusculasAscii(MontarRegistroCnab(
      {CampoFixo(1, "1"), CampoFixo(2, cedente.TipoInscricao == TOrvoPessoaCedente::pFisica ? "01" : "02"),
       CampoFixo(4, DocumentoCnab(cedente.CNPJCPF(), 14)), CampoTexto(18, 20, cedente.CodigoCedente),
       CampoTexto(38, 25, ATitulo.NumeroDocumento), CampoTexto(63, 27, MontarCampoNossoNumeroRemessa(ATitulo)),
       CampoFixo(90, multa_tipo), CampoFixo(91, multa_valor), CampoFixo(104, multa_dias), CampoBrancos(106, 2),
       CampoTexto(108, 1, DefineCodigoEmissaoRemessa(ATitulo)), CampoFixo(109, DefineCodigoOcorrenciaRemessa(ATitulo)),
       CampoTexto(111, 10, ATitulo.SeuNumero.empty() ? ATitulo.NumeroDocumento : ATitulo.SeuNumero),
       CampoFixo(121, ddmmyy_pine(ATitulo.Vencimento())),
       CampoFixo(127, numero(EmCentavosPar(ATitulo.ValorDocumento()), 13, "ValorDocumento")),
       CampoFixo(140, numero(fpAOwner.Numero(), 3, "Numero")), CampoFixo(143, "00000"),
       CampoTexto(148, 2, EspecieDocToCod(ATitulo)), CampoFixo(150, ATitulo.Aceite == atSim ? "A" : "N"),
       CampoFixo(151, DataCnab(ATitulo.DataDocumento, "ddmmyy")),
       CampoFixo(157, DigitosNoCampo(rtl::Trim(ATitulo.Instrucao1), 2, fpNome, "Instrucao1" + titulo)),
       CampoFixo(159, DigitosNoCampo(rtl::Trim(ATitulo.Instrucao2), 2, fpNome, "Instrucao2" + titulo)),
       CampoFixo(161, numero(CentesimosArredondados(ATitulo.ValorMoraJuros), 13, "ValorMoraJuros")),
       CampoFixo(174, ATitulo.ValorDesconto > Currency() ? DataCnab(ATitulo.DataDesconto, "ddmmyy") : "000000"),
       CampoFixo(180, numero(EmCentavosPar(ATitulo.ValorDesconto), 13, "ValorDesconto")),
       CampoFixo(193, numero(EmCentavosPar(ATitulo.ValorIOF), 13, "ValorIOF")),
       CampoFixo(206, numero(EmCentavosPar(ATitulo.ValorAbatimento), 13, "ValorAbatimento")),
       CampoFixo(219, sacado.Pessoa == pFisica ? "01" : "02"), CampoFixo(221, DocumentoCnab(sacado.CNPJCPF, 14)),
       CampoTexto(235, 30, sacado.NomeSacado), CampoBrancos(265, 10),
       CampoTexto(275, 40, sacado.Logradouro + " " + sacado.Numero + " " + sacado.Complemento),
       CampoTexto(315, 12, sacado.Bairro), TCampoCnab{327, 8, TLadoPreenchimento::Esquerda, U' ', cep}, CampoTexto(335, 15, sacado.Cidade),
       CampoTexto(350, 2, sacado.UF), CampoTexto(352, 40, MontarCampoMensagemAvalista(ATitulo)),
       CampoFixo(392, protesto), CampoFixo(394, "0"), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))},
      400));
  // The title's records are all built before any is added: a refused one leaves no detail alone.
  std::vector<std::string> extras;
  if (const std::string mensagem = MontarRegistroMensagem400(ATitulo); !mensagem.empty())
    extras.push_back(MaiusculasAscii(mensagem + NumeroNoCampo(ARemessa.Count() + 2, 6, "sequencial do registro")));
  if (!fCorrespondente && !rtl::Trim(sacado.SacadoAvalista().NomeAvalista).empty())
    extras.push_back(MaiusculasAscii(MontarRegistroSacadorAvalista400(ATitulo) +
                                     NumeroNoCampo(ARemessa.Count() + 2 + static_cast<int64_t>(extras.size()), 6, "sequencial do registro")));
  for (std::string& nota : RegistrosNFe400(ATitulo, ARemessa.Count() + 2 + static_cast<int>(extras.size()), fpNome))
    extras.push_back(std::move(nota));
  ARemessa.Add(detalhe);
  for (const std::string& registro : extras) ARemessa.Add(registro);
}

void TOrvoBancoPine::GerarRegistroTrailler400(rtl::TStringList& ARemessa) {
  ARemessa.Add(MontarRegistroCnab(
      {CampoFixo(1, "9"), CampoBrancos(2, 393), CampoFixo(395, NumeroNoCampo(ARemessa.Count() + 1, 6, "sequencial do registro"))}, 400));
}

// ---- CNAB 400 return -----------------------------------------------------------------------------

void TOrvoBancoPine::LerNossoNumeroRetorno(const std::string& ALinha, TOrvoTitulo& ATitulo) {
  ATitulo.SetNossoNumero(NossoNumeroRetorno(ALinha, Copiar(ALinha, 63, 10)));
}

void TOrvoBancoPine::LerRetorno400(rtl::TStringList& ARetorno) {
  TOrvoBoleto& boleto = Boleto();
  if (ARetorno.Count() == 0 || NumeroBancoRetorno(ARetorno[0], 77) != 643)
    throw foundation::EOrvoException(boleto.NomeArqRetorno + "não é um arquivo de retorno do Banco Pine");
  ExigirLinhasRetorno(ARetorno);
  const std::string& header = ARetorno[0];
  const std::string& primeira = ARetorno[1];
  ExigirLarguraLinha(header, 0, 400);
  ExigirLarguraLinha(primeira, 1, 400);
  const std::string codigo = rtl::Trim(Copiar(header, 27, 20));
  const std::string nome = rtl::Trim(Copiar(header, 47, 30));
  boleto.NumeroArquivo = InteiroRetorno(header, 109, 5, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  const bool pessoa_fisica = InteiroRetorno(primeira, 2, 2, 0) == 1;
  const std::string documento = rtl::Trim(pessoa_fisica ? Copiar(primeira, 7, 11) : Copiar(primeira, 4, 14));

  TOrvoCedente& cedente = boleto.Cedente();
  ValidarDadosRetorno("", "", documento);
  if (!boleto.LeCedenteRetorno && codigo != rtl::Trim(cedente.CodigoCedente))
    throw foundation::EOrvoException("Código da Empresa do arquivo inválido " + codigo + " c:" + cedente.CodigoCedente);
  cedente.TipoInscricao = pessoa_fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  if (boleto.LeCedenteRetorno) {
    CNPJCPFRetorno(cedente, primeira, documento);
    cedente.CodigoCedente = codigo;
    cedente.Nome = nome;
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& t = *boleto.CriarTituloNaLista();
    t.NumeroDocumento = Copiar(linha, 38, 25);
    t.SeuNumero = Copiar(linha, 117, 10);
    t.SetCarteira(Copiar(linha, 83, 3));
    t.EspecieDoc = CodToEspecieDoc(InteiroRetorno(linha, 174, 2, 0));
    LerNossoNumeroRetorno(linha, t);
    const std::string carac = Copiar(linha, 108, 1);
    t.CaracTitulo = carac == "1" ? tcSimples : carac == "2" ? tcVinculada : carac == "3" ? tcCaucionada : tcDireta;
    t.SetValorDocumento(ValorRetorno(linha, 153, 13));
    t.ValorAbatimento = ValorRetorno(linha, 228, 13);
    t.ValorDesconto = ValorRetorno(linha, 241, 13);
    // 254-266 is what the payer paid, the interest of 267-279 already in it (as in the other
    // layouts of Bradesco's pattern): adding the interest again would credit it twice.
    t.ValorPago = ValorRetorno(linha, 254, 13);
    t.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
    t.ValorRecebido = t.ValorPago;
    if (Copiar(linha, 147, 2) != "00") {
      if (const TDateTime vencimento = DataRetorno(linha, 147, 6); vencimento > 0) t.SetVencimento(vencimento);
    }
    if (Copiar(linha, 386, 2) != "00") t.DataCredito = DataRetorno(linha, 386, 6);
    const int ocorrencia = OcorrenciaRetorno(linha, 109);
    t.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    t.DataOcorrencia = DataRetorno(linha, 111, 6);
    if (ocorrencia == 3 || ocorrencia == 15 || ocorrencia == 16) {
      // Five pairs from 378; the fifth shares 386-387 with the credit date, as the bank lays it out.
      for (int posicao = 378; posicao <= 386; posicao += 2) {
        const int motivo = MotivoNumericoRetorno(linha, posicao, 2);
        if (motivo <= 0) continue;
        t.MotivoRejeicaoComando().Add(Copiar(linha, posicao, 2));
        t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal().Tipo, motivo));
      }
    }
  }
}

}  // namespace orvo::boleto
