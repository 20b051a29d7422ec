// boleto/bancos/banco_brasil_retorno.cpp — Banco do Brasil: the readers of the CNAB 400 return
// (the forms of a short convênio and of a 7-character one) and of the CNAB 240 return.
#include <string>

#include "boleto/bancos/banco_brasil.h"
#include "boleto/boleto.h"
#include "boleto/boleto_modelo.h"
#include "boleto/boleto_texto.h"
#include "boleto/cnab_retorno.h"
#include "foundation/util_strings.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::boleto {

namespace {

// While a reader runs the bank's maximum nosso número shows the width of the file's field; it
// is 10 again afterwards, whether the reading ended well or not.
class TamanhoNossoNumeroDuranteLeitura {
 public:
  TamanhoNossoNumeroDuranteLeitura(TOrvoBanco& banco, int tamanho) : banco_(banco) {
    banco_.SetTamanhoMaximoNossoNum(tamanho);
  }
  ~TamanhoNossoNumeroDuranteLeitura() { banco_.SetTamanhoMaximoNossoNum(10); }
  TamanhoNossoNumeroDuranteLeitura(const TamanhoNossoNumeroDuranteLeitura&) = delete;
  TamanhoNossoNumeroDuranteLeitura& operator=(const TamanhoNossoNumeroDuranteLeitura&) = delete;

 private:
  TOrvoBanco& banco_;
};

// The integer of a field that must hold one; anything else names the line.
int inteiro_exigido_bb(const std::string& linha, int indice, int pos, int n, const char* campo) {
  const int valor = InteiroRetorno(linha, pos, n, -1);
  if (valor < 0)
    throw EOrvoBoleto("Linha " + std::to_string(indice + 1) + " do arquivo de retorno: " + campo + " \"" +
                      Copiar(linha, pos, n) + "\" inválido.");
  return valor;
}

void exigir_banco_bb(TOrvoBoleto& boleto, const std::string& numero, int banco, const std::string& nome, bool cnab240) {
  int32_t lido = -1;
  if (!rtl::TryStrToInt(numero, lido)) lido = -1;
  if (lido != banco)
    throw foundation::EOrvoException(cnab240 ? boleto.NomeArqRetorno + "não" + "é um arquivo de retorno do " + nome
                                             : boleto.NomeArqRetorno + "não é um arquivo de retorno do " + nome);
}

}  // namespace

void TOrvoBancoBrasil::LerRetorno400(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  ExigirLarguraLinha(ARetorno[0], 0, 400);
  TOrvoBoleto& boleto = Boleto();
  if (boleto.LeCedenteRetorno) {
    const std::string& header = ARetorno[0];
    boleto.Cedente().Convenio = InteiroRetorno(header, 41, 6, 0) != 0 ? rtl::Trim(Copiar(header, 41, 6))
                                                                     : rtl::Trim(Copiar(header, 150, 7));
  }
  if (rtl::Utf8Length(rtl::Trim(boleto.Cedente().Convenio)) > 6)
    LerRetorno400Convenio7(ARetorno);
  else
    LerRetorno400Convenio6(ARetorno);
}

namespace {

// The fields both CNAB 400 forms read at the same positions.
void campos_comuns_400_bb(TOrvoTitulo& titulo, const std::string& linha) {
  if (const TDateTime data = DataRetorno(linha, 111, 6); data > 0) titulo.DataOcorrencia = data;
  if (const TDateTime data = DataRetorno(linha, 147, 6); data > 0) titulo.SetVencimento(data);
  titulo.SetValorDocumento(ValorRetorno(linha, 153, 13));
  titulo.ValorIOF = ValorRetorno(linha, 215, 13);
  titulo.ValorAbatimento = ValorRetorno(linha, 228, 13);
  titulo.ValorDesconto = ValorRetorno(linha, 241, 13);
  titulo.ValorRecebido = ValorRetorno(linha, 254, 13);
  titulo.ValorMoraJuros = ValorRetorno(linha, 267, 13).ToDouble();
  titulo.ValorOutrosCreditos = ValorRetorno(linha, 280, 13);
  titulo.NumeroDocumento = Copiar(linha, 117, 10);
  titulo.SetCarteira(Copiar(linha, 107, 2));
  titulo.ValorDespesaCobranca = ValorRetorno(linha, 182, 7);
  titulo.ValorOutrasDespesas = ValorRetorno(linha, 189, 13);
  if (InteiroRetorno(linha, 176, 6, 0) != 0) titulo.DataCredito = DataRetorno(linha, 176, 6);
}

bool eh_liquidacao_bb(int ocorrencia) {
  return ocorrencia == 5 || ocorrencia == 6 || ocorrencia == 7 || ocorrencia == 8 || ocorrencia == 15 ||
         ocorrencia == 46;
}

// The beneficiary of a CNAB 400 header: checked against the component's, or taken from it.
void cedente_400_bb(TOrvoBancoClass& banco, TOrvoBoleto& boleto, const std::string& header, int pos_convenio,
                    int n_convenio) {
  const std::string agencia = rtl::Trim(Copiar(header, 27, 4));
  const std::string conta = rtl::Trim(Copiar(header, 32, 8));
  boleto.NumeroArquivo = InteiroRetorno(header, 101, 7, 0);
  boleto.DataArquivo = DataRetorno(header, 95, 6);
  banco.ValidarDadosRetorno(agencia, conta);
  if (!boleto.LeCedenteRetorno) return;
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string convenio = rtl::Trim(Copiar(header, pos_convenio, n_convenio));
  cedente.Nome = rtl::Trim(Copiar(header, 47, 30));
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = Copiar(header, 31, 1);
  cedente.SetConta(conta);
  cedente.ContaDigito = Copiar(header, 40, 1);
  cedente.CodigoCedente = convenio;
  cedente.Convenio = convenio;
}

}  // namespace

void TOrvoBancoBrasil::LerRetorno400Convenio6(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  exigir_banco_bb(boleto, Copiar(header, 77, 3), fpNumero, fpNome, false);
  const TamanhoNossoNumeroDuranteLeitura tamanho(fpAOwner, 11);
  cedente_400_bb(*this, boleto, header, 41, 6);

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 1, 1) != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
    titulo.SeuNumero = Copiar(linha, 38, 25);
    const int ocorrencia = inteiro_exigido_bb(linha, i, 109, 2, "código de ocorrência");
    titulo.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    campos_comuns_400_bb(titulo, linha);
    if (eh_liquidacao_bb(ocorrencia)) {
      titulo.CodigoLiquidacao = std::to_string(ocorrencia);
      titulo.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(titulo.OcorrenciaOriginal().Tipo);
    }
    if ((ocorrencia >= 2 && ocorrencia <= 10) || ocorrencia >= 85) {
      const int motivo = inteiro_exigido_bb(linha, i, 81, 2, "motivo");
      titulo.MotivoRejeicaoComando().Add(Copiar(linha, 81, 2));
      titulo.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(titulo.OcorrenciaOriginal().Tipo, motivo));
    }
    titulo.SetNossoNumero(CalcularTamMaximoNossoNumero(titulo.Carteira(), "") == 11 ? Copiar(linha, 63, 11)
                                                                                     : Copiar(linha, 69, 5));
  }
}

void TOrvoBancoBrasil::LerRetorno400Convenio7(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 400);
  exigir_banco_bb(boleto, Copiar(header, 77, 3), fpNumero, fpNome, false);
  const TamanhoNossoNumeroDuranteLeitura tamanho(fpAOwner, 20);
  cedente_400_bb(*this, boleto, header, 150, 7);

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    const std::string tipo = Copiar(linha, 1, 1);
    if (tipo != "7" && tipo != "1") continue;
    ExigirLarguraLinha(linha, i, 400);
    TOrvoTitulo& titulo = *boleto.CriarTituloNaLista();
    titulo.SeuNumero = Copiar(linha, 39, 25);
    const int ocorrencia = inteiro_exigido_bb(linha, i, 109, 2, "código de ocorrência");
    titulo.OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(ocorrencia);
    campos_comuns_400_bb(titulo, linha);
    if (eh_liquidacao_bb(ocorrencia)) {
      titulo.CodigoLiquidacao = Copiar(linha, 109, 2);
      titulo.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(titulo.OcorrenciaOriginal().Tipo);
    }
    if ((ocorrencia >= 2 && ocorrencia <= 10) || ocorrencia == 85 || ocorrencia == 86) {
      titulo.MotivoRejeicaoComando().Add(Copiar(linha, 87, 2));
      titulo.DescricaoMotivoRejeicaoComando().Add(
          CodMotivoRejeicaoToDescricao(titulo.OcorrenciaOriginal().Tipo, InteiroRetorno(linha, 87, 2, 0)));
    }
    if (tipo == "7") {
      const std::string carac = Copiar(linha, 81, 1);
      titulo.CaracTitulo = carac == "2"   ? tcVinculada
                           : carac == "4" ? tcDescontada
                           : carac == "7" ? tcDiretaEspecial
                           : carac == "8" ? tcVendor
                                          : tcSimples;
    }
    titulo.SetNossoNumero(Copiar(linha, 71, 10));
  }
}

std::string TOrvoBancoBrasil::LerNossoNumeroSegmentoT(const std::string& Convenio, const std::string&,
                                                       const std::string& ALinha) {
  const int l = rtl::Utf8Length(Convenio);
  if (l == 6 && rtl::Trim(Copiar(ALinha, 38, 20)).size() == 17) return Copiar(ALinha, 38, 17);
  if (l == 5 || l == 6) return Copiar(ALinha, 44, 5);
  if (l == 7) return Copiar(ALinha, 45, 10);
  if (l >= 8) return Copiar(ALinha, 38, 20);
  return Copiar(ALinha, 42, 7);
}

void TOrvoBancoBrasil::LerRetorno240(rtl::TStringList& ARetorno) {
  ExigirLinhasRetorno(ARetorno);
  TOrvoBoleto& boleto = Boleto();
  TOrvoCedente& cedente = boleto.Cedente();
  const std::string& header = ARetorno[0];
  ExigirLarguraLinha(header, 0, 240);
  exigir_banco_bb(boleto, Copiar(header, 1, 3), fpNumero, fpNome, true);
  const TamanhoNossoNumeroDuranteLeitura tamanho(fpAOwner, 20);

  boleto.DataArquivo = DataRetorno(header, 144, 8);
  boleto.NumeroArquivo = InteiroRetorno(header, 158, 6, 0);
  const bool pessoa_fisica = Copiar(header, 18, 1) == "1";
  const std::string documento = pessoa_fisica ? foundation::FiltrarLetrasEDigitos(Copiar(header, 22, 11))
                                              : foundation::FiltrarLetrasEDigitos(Copiar(header, 19, 14));
  ValidarDadosRetorno("", "", documento);
  if (boleto.LeCedenteRetorno) {
    cedente.TipoInscricao = pessoa_fisica ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
    cedente.Nome = rtl::Trim(Copiar(header, 73, 30));
    cedente.SetCNPJCPF(documento);
    cedente.Convenio = rtl::Trim(foundation::RemoverZerosIniciais(Copiar(header, 33, 9)));
    cedente.SetAgencia(rtl::Trim(Copiar(header, 53, 5)));
    cedente.AgenciaDigito = Copiar(header, 58, 1);
    cedente.SetConta(rtl::Trim(Copiar(header, 59, 12)));
    cedente.ContaDigito = Copiar(header, 71, 1);
  }

  boleto.ListadeBoletos().Clear();
  TOrvoTitulo* titulo = nullptr;
  for (int i = 1; i < ARetorno.Count() - 1; ++i) {
    const std::string& linha = ARetorno[i];
    if (Copiar(linha, 8, 1) != "3") continue;
    const std::string segmento = Copiar(linha, 14, 1);
    if (segmento == "T") {
      ExigirLarguraLinha(linha, i, 240);
      titulo = boleto.CriarTituloNaLista();
      titulo->SeuNumero = Copiar(linha, 106, 25);
      titulo->NumeroDocumento = Copiar(linha, 59, 15);
      titulo->SetCarteira(Copiar(linha, 58, 1));
      if (const TDateTime data = DataRetorno(linha, 74, 8); data > 0) titulo->SetVencimento(data);
      titulo->SetValorDocumento(ValorRetorno(linha, 82, 15));
      titulo->SetNossoNumero(LerNossoNumeroSegmentoT(cedente.Convenio, titulo->Carteira(), linha));
      titulo->ValorDespesaCobranca = ValorRetorno(linha, 199, 15);
      titulo->OcorrenciaOriginal().Tipo = CodOcorrenciaToTipo(inteiro_exigido_bb(linha, i, 16, 2, "código de movimento"));
      for (int pos = 214; pos <= 222; pos += 2) {
        const std::string motivo = Copiar(linha, pos, 2);
        if (rtl::Trim(motivo).empty()) continue;
        // The letter reasons "A1" to "A9" follow the numbered ones as 101 to 109.
        const int codigo = motivo.size() == 2 && motivo[0] == 'A' && motivo[1] >= '1' && motivo[1] <= '9'
                               ? 100 + (motivo[1] - '0')
                               : InteiroOuZero(motivo);
        titulo->MotivoRejeicaoComando().Add(motivo);
        titulo->DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(titulo->OcorrenciaOriginal().Tipo, codigo));
      }
    } else if (segmento == "U" && titulo) {
      ExigirLarguraLinha(linha, i, 240);
      titulo->CodigoLiquidacao = Copiar(linha, 16, 2);
      titulo->ValorMoraJuros = ValorRetorno(linha, 18, 15).ToDouble();
      titulo->ValorDesconto = ValorRetorno(linha, 33, 15);
      titulo->ValorAbatimento = ValorRetorno(linha, 48, 15);
      titulo->ValorIOF = ValorRetorno(linha, 63, 15);
      titulo->ValorPago = ValorRetorno(linha, 78, 15);
      titulo->ValorRecebido = ValorRetorno(linha, 93, 15);
      titulo->ValorOutrasDespesas = ValorRetorno(linha, 108, 15);
      titulo->ValorOutrosCreditos = ValorRetorno(linha, 123, 15);
      if (const TDateTime data = DataRetorno(linha, 138, 8); data > 0) titulo->DataOcorrencia = data;
      if (const TDateTime data = DataRetorno(linha, 146, 8); data > 0) titulo->DataCredito = data;
    }
  }
}

}  // namespace orvo::boleto
